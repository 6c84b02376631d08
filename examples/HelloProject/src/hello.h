#pragma once

inline const char* Greeting() { return "안녕하세요, Fernstow!"; }
