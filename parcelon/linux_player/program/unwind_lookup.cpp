// The C++ run time inside the player finds a function's unwind table with _dl_find_object
// when it was built against a C library that has it (2.35 and later); ours, here, answers
// the same question through dl_iterate_phdr, which every C library has, so the player does
// not need a C library of 2022 to throw and catch an exception (an allocation that fails).
#include <dlfcn.h>
#include <link.h>

#include <cstdint>

namespace {

struct Lookup {
  uintptr_t pc;
  dl_find_object* out;
  bool found = false;
};

int FindIn(dl_phdr_info* info, size_t, void* data) {
  auto* lookup = static_cast<Lookup*>(data);
  uintptr_t low = UINTPTR_MAX, high = 0;
  bool contains = false;
  const void* ehFrame = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + p.p_vaddr;
    if (p.p_type == PT_LOAD) {
      low = start < low ? start : low;
      high = start + p.p_memsz > high ? start + p.p_memsz : high;
      contains = contains || (lookup->pc >= start && lookup->pc < start + p.p_memsz);
    } else if (p.p_type == PT_GNU_EH_FRAME) {
      ehFrame = reinterpret_cast<const void*>(start);
    }
  }
  if (!contains) return 0;
  *lookup->out = dl_find_object{};
  lookup->out->dlfo_map_start = reinterpret_cast<void*>(low);
  lookup->out->dlfo_map_end = reinterpret_cast<void*>(high);
  lookup->out->dlfo_eh_frame = const_cast<void*>(ehFrame);
  lookup->found = true;
  return 1;
}

}  // namespace

extern "C" int _dl_find_object(void* pc, dl_find_object* result) {
  Lookup lookup{reinterpret_cast<uintptr_t>(pc), result};
  dl_iterate_phdr(FindIn, &lookup);
  return lookup.found ? 0 : -1;
}
