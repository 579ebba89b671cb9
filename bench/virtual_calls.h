#pragma once

#include <vector>

// The baseline of the dispatch benchmark: a loop of virtual calls that the compiler cannot turn
// into direct ones, since the loop is compiled apart from every implementation of the interface.
namespace bench {

struct Countable {
    virtual ~Countable() = default;
    virtual void count() = 0;
};

// Calls count() on each, through the vtable.
void count_each(const std::vector<Countable*>& items);

}  // namespace bench
