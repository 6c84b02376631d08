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

// The product as its windows name it: the settings dialog's banner and the about box.
inline constexpr char kProductTitle[] = "Fernstow - 윈도우 탐색기용 프로젝트 백업 유틸리티";

// The progress window's caption.
inline constexpr char kProgressCaption[] = "백업 압축 파일 만들기 중...";

// What a backup left out, and why; shown before its window closes.
inline constexpr char kSkippedItems[] = "다음 항목은 백업하지 않았습니다:";
inline std::string MoreSkipped(std::size_t count) { return "그 밖에 " + std::to_string(count) + "개"; }
inline constexpr char kSkipped[] = "건너뜀";
inline constexpr char kSkippedFifo[] = "건너뜀, FIFO";
inline constexpr char kSkippedSocket[] = "건너뜀, 소켓";
inline constexpr char kSkippedDevice[] = "건너뜀, 장치 파일";
inline constexpr char kSkippedChanged[] = "건너뜀, 목록을 만든 뒤 바뀐 항목";
inline constexpr char kSkippedUnreadable[] = "건너뜀, 읽을 수 없는 파일";
inline constexpr char kSkippedFolderLink[] = "건너뜀, 폴더 링크";
inline constexpr char kSkippedDanglingLink[] = "건너뜀, 대상이 없는 링크";
inline constexpr char kSkippedUnreadableFolder[] = "건너뜀, 읽을 수 없는 폴더";
inline constexpr char kSkippedVanished[] = "건너뜀, 차례가 오기 전에 사라진 파일";
inline constexpr char kGivenUp[] = "포기함, 압축 파일에 담을 수 없음";

// The folder browser's title.
inline constexpr char kChooseFolderTitle[] = "폴더 지정";

// Programming errors of the small text functions.
inline std::string IndexError(int position) { return "StrFind()::String[" + std::to_string(position) + "] Index 오류"; }
inline std::string TypeError(char kind) { return "%" + (kind ? std::string(1, kind) : "") + " 타입 오류"; }

}  // namespace fernstow::ko
