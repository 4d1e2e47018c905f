#include "core/base/wait_interrupt.h"

#include <utility>

namespace zelto::base {

namespace {
thread_local InterruptScope* current_scope = nullptr;
}

InterruptScope::InterruptScope(std::function<bool()> check)
    : check_(std::move(check)), outer_(current_scope) {
  current_scope = this;
}

InterruptScope::~InterruptScope() { current_scope = outer_; }

bool interrupt_check_installed() { return current_scope != nullptr && current_scope->check_; }

bool interrupt_requested() {
  InterruptScope* scope = current_scope;
  if (scope == nullptr || !scope->check_) return false;
  if (!scope->interrupted_) scope->interrupted_ = scope->check_();
  return scope->interrupted_;
}

bool interrupted() { return current_scope != nullptr && current_scope->interrupted_; }

}  // namespace zelto::base
