// libFuzzer entry for the settings store's file format. Differential as well as a crash
// target: whatever is accepted must serialise to a store that reads back to the same
// serialisation, so nothing that was read (known or kept verbatim) is lost or changed by
// a save.
#include "libs/settings/registry_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace settings::store;
  Contents first;
  if (!ParseStore(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), first)) return 0;
  const QByteArray written = SerialiseStore(first);
  Contents second;
  if (!ParseStore(written, second)) std::abort();
  if (SerialiseStore(second) != written) std::abort();
  return 0;
}
