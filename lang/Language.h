#pragma once

namespace fernstow {

// The languages of the system's texts: the command line's, and the windows'.
enum class Language { English, Korean };

}  // namespace fernstow
