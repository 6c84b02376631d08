#pragma once
// A COM interface pointer, released when its owner goes.
namespace platform {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  explicit ComPtr(T* taken) : p_(taken) {}
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* operator->() const { return p_; }
  T* get() const { return p_; }
  // Where a function that hands out the interface puts it.
  void** out() { return reinterpret_cast<void**>(&p_); }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace platform
