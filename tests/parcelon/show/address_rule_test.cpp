#include "parcelon/show/address_rule.h"

#include <gtest/gtest.h>

namespace {

// Which addresses a package may hand to the browser: web addresses with a host and mail
// addresses, in any case of the scheme; everything else is shown instead.
TEST(AddressRule, OnlyWebAndMailAddressesAreOpened) {
  const struct {
    const char* address;
    bool opened;
  } cases[] = {
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=1#c", true},
      {"  https://example.org/  ", true},  // typed with spaces around
      {"http://user@example.org:8080/", true},
      {"http://[::1]/", true},
      {"mailto:someone@example.org", true},
      {"http://", false},
      {"http:///path", false},
      {"https:example.org", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"example.org", false},
      {"http://exa mple.org", false},
      {"http://example.org/\x1b]0;x\x07", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parcelon::show::IsOpenableAddress(c.address), c.opened) << c.address;
}

}  // namespace
