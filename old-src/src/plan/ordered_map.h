#pragma once
// A map that keeps its keys in the order of first insertion; storing under a
// present key keeps its place. Orders that users see (sheets, stations,
// profiles) come from it, never from a hash map's iteration.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tvdispo {

template <typename Value>
class ordered_map {
  public:
    using entry = std::pair<std::string, Value>;

    bool contains(const std::string& key) const { return index_.count(key) != 0; }

    // The value under `key`, inserted default-made at the end when missing.
    Value& operator[](const std::string& key) {
        auto found = index_.find(key);
        if (found != index_.end())
            return entries_[found->second].second;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, Value{});
        return entries_.back().second;
    }

    // Stores `value` under `key`, keeping the key's place when present.
    void store(const std::string& key, Value value) { (*this)[key] = std::move(value); }

    const Value* find(const std::string& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

  private:
    std::vector<entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace tvdispo
