// The world's list of other actors, in insertion order, with an index from game id to the listed
// actors of that id (in list order), so that finding one by id costs the same however many stand
// in the world. The index follows every insertion, removal and id change (through ActorGid) and
// forgets an actor deleted while listed; its node stays in the list, as a plain list's would,
// until it is removed or the list cleared.
#pragma once

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

class GameActor;

class ActorList {
 public:
  using const_iterator = std::list<GameActor*>::const_iterator;

  ActorList() = default;
  ActorList(const ActorList&) = delete;
  ActorList& operator=(const ActorList&) = delete;
  ~ActorList() { clear(); }

  const_iterator begin() const { return m_list.begin(); }
  const_iterator end() const { return m_list.end(); }
  size_t size() const { return m_list.size(); }
  bool empty() const { return m_list.empty(); }

  void push_back(GameActor* actor);
  // Takes every node of `actor` out; a pointer to an actor already deleted is not read.
  void remove(GameActor* actor);
  void clear();

  // The first listed actor with this game id that has not vanished, or null.
  GameActor* FindLive(uint32_t gid) const;

 private:
  friend class ActorGid;
  using Node = std::list<GameActor*>::iterator;
  struct Member {
    uint32_t key = 0;
    std::vector<std::pair<uint64_t, Node>> nodes;  // (insertion number, node)
  };
  // The listed actors of one id by insertion number; the first one kept beside them, so the
  // usual look-up reads no more than the map's own node.
  struct Bucket {
    GameActor* first = nullptr;
    std::vector<std::pair<uint64_t, GameActor*>> entries;
  };

  void Rekey(GameActor* actor, uint32_t from, uint32_t to);
  void Forget(GameActor* actor);
  void Unfile(uint32_t key, uint64_t seq);
  void File(uint32_t key, uint64_t seq, GameActor* actor);

  std::list<GameActor*> m_list;
  std::unordered_map<GameActor*, Member> m_members;
  std::unordered_map<uint32_t, Bucket> m_byGid;
  std::unordered_multimap<GameActor*, Node> m_deleted;  // nodes of actors deleted while listed
  uint64_t m_nextSeq = 0;
};
