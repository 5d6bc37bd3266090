#pragma once
// `Notice<Args...>`: the multicast list behind every static notice and event list.
//
// Handlers are identified by a member function with its object, a free function, or the token
// returned when a closure is added. Adding twice calls twice; removing takes the most recently
// added matching entry. A raise walks a snapshot, so handlers may add, remove or destroy freely:
// an added handler is first called on the next raise, a removed one is not called after its
// removal, and an entry whose object was destroyed is skipped and dropped.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using NoticeToken = uint64_t;

template <class... Args> class Notice {
public:
    using Handler = std::function<void(Args...)>;

    Notice() = default;
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

    // A closure; keep the token to remove it.
    NoticeToken Add(Handler handler) {
        auto e = std::make_shared<Entry>();
        e->key.kind = Kind::Token;
        e->key.token = ++lastToken_;
        e->call = std::move(handler);
        entries_.push_back(std::move(e));
        return lastToken_;
    }

    // A template so that a closure without captures (which also converts to a function pointer)
    // is taken as a closure, not found ambiguous.
    template <class F>
        requires std::is_same_v<F, void(Args...)>
    void Add(F* function) {
        auto e = std::make_shared<Entry>();
        e->key = FunctionKey(function);
        e->call = function;
        entries_.push_back(std::move(e));
    }

    // A member function. When the object is an engine object it is held weakly: once it is
    // destroyed the entry is dropped instead of called.
    template <class C> void Add(C* object, void (C::*method)(Args...)) {
        auto e = std::make_shared<Entry>();
        e->key = MemberKey(object, method);
        if constexpr (std::is_base_of_v<Object, C>) {
            e->owner = Ref<Object>(static_cast<Object*>(object));
            e->hasOwner = true;
        }
        e->call = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
        entries_.push_back(std::move(e));
    }

    bool Remove(NoticeToken token) {
        Key k;
        k.kind = Kind::Token;
        k.token = token;
        return RemoveKey(k);
    }
    bool Remove(void (*function)(Args...)) { return RemoveKey(FunctionKey(function)); }
    template <class C> bool Remove(C* object, void (C::*method)(Args...)) {
        return RemoveKey(MemberKey(object, method));
    }

    bool HasHandlers() const {
        for (const auto& e : entries_)
            if (Callable(*e)) return true;
        return false;
    }
    size_t Count() const { return entries_.size(); }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    // Calls every handler in the order added. An exception from a handler reaches the raiser;
    // the handlers after it are not called for this raise.
    void Raise(Args... args) {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        bool sawDead = false;
        for (const auto& e : snapshot) {
            if (e->removed) continue;
            if (!Callable(*e)) {
                e->removed = true;
                sawDead = true;
                continue;
            }
            e->call(args...);
        }
        if (sawDead) std::erase_if(entries_, [](const auto& e) { return e->removed; });
    }

    void operator()(Args... args) { Raise(args...); }

private:
    enum class Kind { Token, Function, Member };
    struct Key {
        Kind kind = Kind::Token;
        NoticeToken token = 0;
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 32> bytes{};
        bool operator==(const Key& o) const {
            return kind == o.kind && token == o.token && object == o.object &&
                   (type == o.type || (type && o.type && *type == *o.type)) && bytes == o.bytes;
        }
    };
    struct Entry {
        Key key;
        Handler call;
        Ref<Object> owner;
        bool hasOwner = false;
        bool removed = false;
    };

    static Key FunctionKey(void (*function)(Args...)) {
        Key k;
        k.kind = Kind::Function;
        static_assert(sizeof(function) <= sizeof(k.bytes));
        std::memcpy(k.bytes.data(), &function, sizeof(function));
        return k;
    }
    template <class C> static Key MemberKey(C* object, void (C::*method)(Args...)) {
        Key k;
        k.kind = Kind::Member;
        k.object = object;
        k.type = &typeid(C);
        static_assert(sizeof(method) <= sizeof(k.bytes));
        std::memcpy(k.bytes.data(), &method, sizeof(method));
        return k;
    }
    static bool Callable(const Entry& e) {
        if (e.removed) return false;
        if (!e.hasOwner) return true;
        const Object* owner = e.owner.Get();
        return owner && !owner->IsDestroyed();
    }

    bool RemoveKey(const Key& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                entries_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    NoticeToken lastToken_ = 0;
};

}  // namespace engine
