// NamedItemTables: item name tables that know a few item ids by their identified names and no
// cards, installed for the life of the object.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "session/session_tables.h"

namespace qftest {

class NamedItemTables final : public ItemNameTables {
 public:
  explicit NamedItemTables(const std::map<int32_t, std::string>& names) : names_(names) {
    for (const auto& [id, name] : names_) entries_[id].m_identifiedName = name.c_str();
    SetItemNameTables(this);
  }
  ~NamedItemTables() override { SetItemNameTables(nullptr); }
  NamedItemTables(const NamedItemTables&) = delete;
  NamedItemTables& operator=(const NamedItemTables&) = delete;

  const ItemDbEntry& Item(int32_t id) override {
    const auto it = entries_.find(id);
    return it != entries_.end() ? it->second : none_;
  }
  bool HasCard(int32_t) override { return false; }
  const CardNameEntry& Card(int32_t) override { return card_; }

 private:
  std::map<int32_t, std::string> names_;
  std::map<int32_t, ItemDbEntry> entries_;
  ItemDbEntry none_;
  CardNameEntry card_;
};

}  // namespace qftest
