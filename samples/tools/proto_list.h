#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bulwark {

// A typed list wrapper; the list comes with it.
template <class T>
class protoList {
public:
    T& Item(std::size_t index) { return m_list.at(index); }
    const T& Item(std::size_t index) const { return m_list.at(index); }
    T& operator[](std::size_t index) { return Item(index); }
    std::vector<T>& get_all() { return m_list; }
    int Count() const { return static_cast<int>(m_list.size()); }
    void Add(T item) { m_list.push_back(std::move(item)); }
    // The first equal item; false when there is none.
    bool Remove(const T& item) {
        auto found = std::find(m_list.begin(), m_list.end(), item);
        if (found == m_list.end()) {
            return false;
        }
        m_list.erase(found);
        return true;
    }

private:
    std::vector<T> m_list;
};

}  // namespace bulwark
