#pragma once
// What an operation that can fail hands back: the value it made, or why it did not, never
// an out-parameter beside a bool. `Expected<void, E>` is done or the failure. The calls are
// those of C++23's std::expected (has_value, value, error, operator bool, * and ->; a
// failure is made with Unexpected(e)), so the day the programs move to C++23 this header
// goes and the callers keep their code. Plain C++ that includes nothing of ours: the Windows
// player compiles it too. E is what the layer knows of a failure: a message (Failure) in
// the programs, the system's reason and error number in libs/files, a text in the players.
#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace text {

template <class E>
class Unexpected {
 public:
  explicit Unexpected(E error) : m_error(std::move(error)) {}
  E& error() & { return m_error; }
  E&& error() && { return std::move(m_error); }

 private:
  E m_error;
};

template <class T, class E>
class [[nodiscard]] Expected {
 public:
  template <class U = T, class = std::enable_if_t<std::is_constructible_v<T, U&&>>>
  Expected(U&& value) : m_state(std::in_place_index<0>, std::forward<U>(value)) {}
  template <class G>
  Expected(Unexpected<G> failure) : m_state(std::in_place_index<1>, std::move(failure).error()) {}

  bool has_value() const { return m_state.index() == 0; }
  explicit operator bool() const { return has_value(); }

  T& value() & { return *std::get_if<0>(&Checked()); }
  const T& value() const& { return *std::get_if<0>(&Checked()); }
  T&& value() && { return std::move(*std::get_if<0>(&Checked())); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const& {
    assert(!has_value());
    return *std::get_if<1>(&m_state);
  }
  E&& error() && {
    assert(!has_value());
    return std::move(*std::get_if<1>(&m_state));
  }

 private:
  std::variant<T, E>& Checked() {
    assert(has_value());
    return m_state;
  }
  const std::variant<T, E>& Checked() const {
    assert(has_value());
    return m_state;
  }
  std::variant<T, E> m_state;
};

template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <class G>
  Expected(Unexpected<G> failure) : m_failed(true), m_error(std::move(failure).error()) {}

  bool has_value() const { return !m_failed; }
  explicit operator bool() const { return has_value(); }
  void value() const { assert(has_value()); }

  const E& error() const& {
    assert(!has_value());
    return m_error;
  }
  E&& error() && {
    assert(!has_value());
    return std::move(m_error);
  }

 private:
  bool m_failed = false;
  E m_error{};
};

}  // namespace text
