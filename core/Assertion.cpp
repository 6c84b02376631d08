#include "Assertion.h"

#include "lang/English.h"

namespace fernstow {

void AssertionFailed(const std::string& message, int line) { throw EAssertionFailed(en::AssertionAt(message, line)); }

}  // namespace fernstow
