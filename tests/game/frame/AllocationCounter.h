#pragma once
// Counts every global operator new made while a scope is open. The test program replaces the
// global operators (forwarding to malloc/free, which the sanitizers still watch).

#include <cstddef>

namespace frame_test {

class AllocationScope {
public:
    AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    size_t Count() const;

private:
    size_t start_;
};

}  // namespace frame_test
