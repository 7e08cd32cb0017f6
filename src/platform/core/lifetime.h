#pragma once
// An object's lifetime as others can watch it. A handler that an object calls may destroy the
// object, and a call that it posted may come round after it has gone: the object holds a
// Lifetime, and whoever must know afterwards keeps a Witness, which is Gone() once the object
// has been destroyed.
#include <memory>

namespace plat {

class Lifetime {
  public:
    class Witness {
      public:
        bool Gone() const { return token_.expired(); }

      private:
        friend class Lifetime;
        explicit Witness(const std::shared_ptr<const bool>& token) : token_(token) {}
        std::weak_ptr<const bool> token_;
    };

    Lifetime() = default;
    // Each object has a lifetime of its own.
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    Witness Watch() const { return Witness(token_); }

  private:
    std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

}  // namespace plat
