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

// The settings dialog: its caption, its pages, the captions of the 21 flags in the order of the
// settings keys, the word lists' labels and hints, the backup folder's page and the buttons.
inline constexpr char kSetupCaption[] = "Fernstow 1.2 - 프로그래머를 위한 프로젝트 백업 설정";
inline constexpr char kExcludePage[] = "압축시 제외할 파일 지정 ";
inline constexpr char kOptionsPage[] = " 옵션 ";
inline constexpr const char* kFlagCaptions[21] = {
    "C++ Builder",
    "*.tds 디버깅 심볼 테이블 정보 파일",
    "*.il* 인크리멘탈 링크용 임시 파일",
    "*.obj 오브젝트파일(소스없이 obj만 있는 경우 주의)",
    "*.~* 소스 백업 파일(*.~h, *.~cpp, *.~bpr ...)",
    "*.exe 실행 파일",
    "Visual C++",
    "*.pch 프리컴파일 헤더 정보 파일",
    "*.il* 인크리멘탈 링크용 임시 파일",
    "*.obj 파일 (소스없이 obj만 있는 경우 주의)",
    "*.~* 소스 백업 파일()",
    "*.exe 실행 파일",
    "각종 임시 파일(sbr, ncb, idb, pdb, aps 등)",
    "델파이",
    "*.dcu 오브젝트파일(소스없이 dcu만 있는 경우 주의)",
    "*.~* 소스 백업 파일(*.~pas, *.~dfm, *.~dpr ...)",
    "*.exe 실행 파일",
    "사용자 제외 파일 지정 ",
    "*.zip 압축 파일(rar alz 포함)",
    "*.exe 실행 파일",
    "*.tmp 임시 파일",
};
inline constexpr char kExtLabel[] = "사용자 지정 제외 확장자:";
inline constexpr char kExtHint[] = "(temp bak 와 같이 순수 확장자만 한칸씩 띄워 기재하세요)";
inline constexpr char kDirLabel[] = "사용자 지정 제외 폴더:";
inline constexpr char kDirHint[] = "(Debug Release 와 같이 순수 폴더명만 한칸씩 띄워 기재하세요)";
inline constexpr char kExcludeNote[] =
    "* 체크로 선택한 파일은 압축 백업 대상에서 제외 됩니다. 폴더 압축시 위 선택 사항은 모두 한꺼번에 적용 됩니다.";
inline constexpr char kBackupDirGroup[] = " 백업 결과물인 zip 파일이 저장될 폴더 ";
inline constexpr char kChooseFolderButton[] = "폴더 선택";
inline constexpr char kClearFolderButton[] = "폴더 Clear";
inline constexpr char kBackupDirNote[] = "* 지정하지 않으면 백업 대상 폴더와 같은 폴더에 zip 파일이 만들어 집니다.";
inline constexpr char kPasswordGroup[] = " 백업 결과물인 zip 파일에 비밀번호 설정 ";
inline constexpr char kPasswordLabel[] = "비밀번호:";
inline constexpr char kAboutButton[] = "프로그램 정보";
inline constexpr char kHelpButton[] = "도움말";
inline constexpr char kApplyButton[] = "적용";
inline constexpr char kCancelButton[] = "취소";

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
