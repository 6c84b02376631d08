#include <cstdio>
#include "hello.h"

int main() {
  std::puts(Greeting());
  return 0;
}
