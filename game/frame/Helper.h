#pragma once
// Small utilities used across the game: delayed calls, rows to columns, the clipboard.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Helper {
public:
    Helper() = delete;

    // Calls func after `time` seconds of game time, unless owner is deactivated or destroyed first.
    static void InvokeIn(engine::Component* owner, float time, std::function<void()> func);
    // The same wait as a routine that is not started yet.
    static engine::Routine WaitFor(float time, std::function<void()> func);
    // Calls func after `time` seconds even when the caller is gone (it belongs to no object).
    static void DOInvokeIn(float time, std::function<void()> func);

    // Column i holds the i-th element of every row that has one, in row order.
    template <class T> static std::vector<std::vector<T>> Transpose(const std::vector<std::vector<T>>& source) {
        std::vector<std::vector<T>> columns;
        for (const auto& row : source) {
            if (row.size() > columns.size()) columns.resize(row.size());
            for (size_t i = 0; i < row.size(); ++i) columns[i].push_back(row[i]);
        }
        return columns;
    }

    static void copyToClipboard(const std::string& text);
};
