#pragma once
// `engine::ContentBundle`: one loaded bundle of designer records, packed or downloaded, named and
// held by shared ownership. Unload drops the bundle's own hold: a record someone still holds
// stays valid, yet the bundle reads as not loaded and hands out nothing more.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

class ContentBundle {
public:
    explicit ContentBundle(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    void Unload() {
        loaded_ = false;
        records_.clear();
    }

    template <class T> void Add(const std::string& name, std::shared_ptr<T> record) {
        records_.insert_or_assign(name, Entry{std::type_index(typeid(T)), std::move(record)});
    }
    // The record of that name and type; null when absent, of another type or unloaded.
    template <class T> std::shared_ptr<T> Get(std::string_view name) const {
        const auto it = records_.find(name);
        if (it == records_.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(it->second.record);
    }
    size_t RecordCount() const { return records_.size(); }

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> record;
    };
    std::string name_;
    bool loaded_ = true;
    std::map<std::string, Entry, std::less<>> records_;
};

}  // namespace engine
