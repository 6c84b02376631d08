#pragma once
// Every Korean text the user reads: the context menu, the notices, the windows' captions. English
// texts, the messages of errors and of the command line, are in English.h.
#include <string>

namespace fernstow::ko {

// A notice's caption.
inline constexpr char kNotice[] = "알림";

// The settings file could not be read, or made.
inline constexpr char kCannotReadSettings[] = "ini를 읽기 위해 만들수 없어요";
inline constexpr char kCannotMakeSettings[] = "ini를 만들수 없어요";

// The context menu's items.
inline constexpr char kSettingsItem[] = "프로젝트 백업 설정";
inline std::string BackupHereItem(const std::string& archive) { return "현 폴더에 " + archive + " 백업하기 "; }
inline std::string BackupToFolderItem(const std::string& archive) { return "백업폴더에 " + archive + " 백업하기 "; }

// Programming errors of the small text functions.
inline std::string IndexError(int position) { return "StrFind()::String[" + std::to_string(position) + "] Index 오류"; }
inline std::string TypeError(char kind) { return "%" + (kind ? std::string(1, kind) : "") + " 타입 오류"; }

}  // namespace fernstow::ko
