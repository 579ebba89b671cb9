/*
 * Makes one virtual call per entry; no entry may be null.
 */
#include "bench/virtual_calls.h"

namespace bench {

void count_each(const std::vector<Countable*>& items) {
    for (Countable* item : items) {
        item->count();
    }
}

}  // namespace bench
