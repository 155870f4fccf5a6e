#pragma once
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

// Blocks of one size for a node-based container (a std::map's nodes, through Allocator): a
// block given back is handed out again instead of going back to the heap, so a container
// whose entries come and go every frame (delayed calls) stops costing an allocation each.
// Blocks of any other size go straight to the heap. One thread; the pool must outlive the
// containers that use it, and frees the blocks it keeps when it ends.
class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() {
    for (void* block : free_) ::operator delete(block);
  }

  // A block of bytes (at least 1), aligned for any ordinary type.
  void* take(std::size_t bytes) {
    if (size_ == 0) size_ = bytes;
    if (bytes != size_ || free_.empty()) return ::operator new(bytes);
    void* block = free_.back();
    free_.pop_back();
    return block;
  }
  // Gives back a block that take(bytes) handed out.
  void give(void* block, std::size_t bytes) {
    if (bytes != size_) {
      ::operator delete(block);
      return;
    }
    free_.push_back(block);
  }

  // A standard allocator that draws on a pool.
  template <class T>
  struct Allocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "NodePool hands out ordinarily aligned blocks");
    using value_type = T;
    NodePool* pool;
    explicit Allocator(NodePool& p) : pool(&p) {}
    template <class U>
    Allocator(const Allocator<U>& other) : pool(other.pool) {}
    T* allocate(std::size_t n) { return static_cast<T*>(pool->take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { pool->give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>& other) const {
      return pool == other.pool;
    }
  };

 private:
  std::size_t size_ = 0;  // the size it keeps, set by the first take
  std::vector<void*> free_;
};

}  // namespace engine
