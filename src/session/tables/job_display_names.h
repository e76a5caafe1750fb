// JobDisplayNames: the name under which a job is shown to the player (character lists, the
// character panels). The login acceptance overwrites some entries by the account's sex; a job
// without an entry is shown by its class name.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class JobDisplayNames {
 public:
  void Set(int32_t job, std::string text) { m_names[job] = std::move(text); }
  // The entry of the job, else its class name (Session::GetJobName).
  std::string Get(int32_t job) const;
  bool Has(int32_t job) const { return m_names.count(job) != 0; }
  void Clear() { m_names.clear(); }

 private:
  std::map<int32_t, std::string> m_names;
};

// The client's one table.
JobDisplayNames& GetJobDisplayNames();
