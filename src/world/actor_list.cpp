// The actor list's id index: kept in step by the list's own operations and by ActorGid.
#include "world/actor_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "actor/game_actor.h"

// Keeps a list of actors searchable by id, even when an id changes or an actor is destroyed while
// listed. Each insertion gets a rising number, and actors with the same id share a bucket sorted
// by it, so a lookup follows list order. The id field holds a pointer to its list: assigning a new
// id moves the actor between buckets, and destroying the field takes the actor out of the index
// but leaves its list nodes for a later remove or clear.
ActorGid::~ActorGid() {
  if (m_owner) m_owner->Forget(m_self);
}

ActorGid& ActorGid::operator=(uint32_t value) {
  const uint32_t from = m_value;
  m_value = value;
  if (m_owner && from != value) m_owner->Rekey(m_self, from, value);
  return *this;
}

namespace {
auto FindSeq(std::vector<std::pair<uint64_t, GameActor*>>& entries, uint64_t seq) {
  return std::lower_bound(entries.begin(), entries.end(), seq,
                          [](const auto& e, uint64_t s) { return e.first < s; });
}
}  // namespace

void ActorList::File(uint32_t key, uint64_t seq, GameActor* actor) {
  Bucket& bucket = m_byGid[key];
  // Placed by number, not at the end, so an actor with a new id keeps its list order: number 5
  // goes between 3 and 9.
  bucket.entries.insert(FindSeq(bucket.entries, seq), {seq, actor});
  bucket.first = bucket.entries.front().second;
}

void ActorList::Unfile(uint32_t key, uint64_t seq) {
  const auto b = m_byGid.find(key);
  if (b == m_byGid.end()) return;
  Bucket& bucket = b->second;
  const auto at = FindSeq(bucket.entries, seq);
  if (at != bucket.entries.end() && at->first == seq) bucket.entries.erase(at);
  // No empty bucket stays, so first is valid in any bucket that a lookup finds.
  if (bucket.entries.empty())
    m_byGid.erase(b);
  else
    bucket.first = bucket.entries.front().second;
}

void ActorList::push_back(GameActor* actor) {
  ActorGid& gid = actor->m_gid;
  if (gid.m_owner && gid.m_owner != this) {
    // One index per actor: a second world's list could not follow its id.
    std::fprintf(stderr, "an actor stands in two actor lists\n");
    std::abort();
  }
  gid.m_owner = this;
  const Node node = m_list.insert(m_list.end(), actor);
  const uint64_t seq = m_nextSeq++;
  Member& m = m_members[actor];
  m.key = gid.m_value;
  m.nodes.emplace_back(seq, node);
  Bucket& bucket = m_byGid[m.key];
  bucket.entries.emplace_back(seq, actor);  // the newest number: the bucket stays in order
  bucket.first = bucket.entries.front().second;
}

void ActorList::remove(GameActor* actor) {
  // A destroyed actor is no longer in m_members, so its pointer is only compared here, not
  // followed.
  if (const auto m = m_members.find(actor); m != m_members.end()) {
    for (const auto& [seq, node] : m->second.nodes) {
      Unfile(m->second.key, seq);
      m_list.erase(node);
    }
    m_members.erase(m);
    actor->m_gid.m_owner = nullptr;
  }
  const auto [first, last] = m_deleted.equal_range(actor);
  for (auto d = first; d != last; ++d) m_list.erase(d->second);
  m_deleted.erase(first, last);
}

void ActorList::clear() {
  // Without this, an actor destroyed later would still call back into this list.
  for (auto& [actor, m] : m_members) actor->m_gid.m_owner = nullptr;
  m_members.clear();
  m_byGid.clear();
  m_deleted.clear();
  m_list.clear();
}

GameActor* ActorList::FindLive(uint32_t gid) const {
  const auto b = m_byGid.find(gid);
  if (b == m_byGid.end()) return nullptr;
  if (!b->second.first->IsVanished()) return b->second.first;
  // The first entry has vanished but may share its id with a later one, so the earliest that has
  // not vanished is taken.
  for (const auto& [seq, actor] : b->second.entries)
    if (!actor->IsVanished()) return actor;
  return nullptr;
}

void ActorList::Rekey(GameActor* actor, uint32_t from, uint32_t to) {
  const auto m = m_members.find(actor);
  if (m == m_members.end()) return;
  for (const auto& [seq, node] : m->second.nodes) {
    Unfile(from, seq);
    File(to, seq, actor);
  }
  m->second.key = to;
}

void ActorList::Forget(GameActor* actor) {
  const auto m = m_members.find(actor);
  if (m == m_members.end()) return;
  for (const auto& [seq, node] : m->second.nodes) {
    Unfile(m->second.key, seq);
    // The nodes still hold the old pointer; m_deleted lets remove find them by it.
    m_deleted.emplace(actor, node);
  }
  m_members.erase(m);
}
