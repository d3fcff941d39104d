#pragma once
// A shared library opened at run time by the first of several names that the machine has
// (sonames of different releases), its functions looked up by name. The player needs none of
// them to start: each caller says what the show does without.
#include <dlfcn.h>

#include <initializer_list>

namespace parcelon::linuxplayer {

class CLibrary {
 public:
  explicit CLibrary(std::initializer_list<const char*> names) {
    for (const char* name : names)
      if ((m_handle = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  }
  ~CLibrary() {
    if (m_handle && !m_keep) dlclose(m_handle);
  }
  CLibrary(const CLibrary&) = delete;
  CLibrary& operator=(const CLibrary&) = delete;
  explicit operator bool() const { return m_handle != nullptr; }

  template <typename F>
  bool Get(const char* name, F& function) const {
    function = reinterpret_cast<F>(dlsym(m_handle, name));
    return function != nullptr;
  }
  // Stays loaded for the rest of the run (its functions are kept in static tables).
  void Keep() { m_keep = true; }

 private:
  void* m_handle = nullptr;
  bool m_keep = false;
};

}  // namespace parcelon::linuxplayer
