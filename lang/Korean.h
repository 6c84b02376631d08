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
// The same items in the Linux file managers' menus, written once, before any archive is named.
inline constexpr char kBackupHereAction[] = "현 폴더에 백업하기";
inline constexpr char kBackupToFolderAction[] = "백업폴더에 백업하기";

// The product as its windows name it: the settings dialog's banner and the about box.
inline constexpr char kProductTitle[] = "Fernstow - 윈도우 탐색기용 프로젝트 백업 유틸리티";

// The settings dialog: its caption, its pages, the captions of the flags in the order of the
// settings keys, the word lists' labels and hints, the backup folder's page and the buttons.
inline constexpr char kSetupCaption[] = "Fernstow 1.2 - 프로그래머를 위한 프로젝트 백업 설정";
inline constexpr char kExcludePage[] = "압축시 제외할 파일 지정 ";
inline constexpr char kOptionsPage[] = " 옵션 ";
inline constexpr const char* kFlagCaptions[24] = {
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
    "백업을 마친 뒤 압축 파일을 다시 읽어 검사",
    "프로젝트의 .gitignore 파일이 무시하는 파일과 폴더는 백업에서 제외",
    "백업 파일을 암호화 (AES-256)",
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
// Beside and under the Keep box.
inline constexpr char kKeepLabel[] = "보관할 백업 개수 (0이면 모두 보관):";
inline constexpr char kKeepHint[] = "(백업이 끝나면 같은 프로젝트의 오래된 백업 zip 파일은 휴지통으로 옮겨집니다)";
// Under the GitIgnore check box: which files git's rules come from.
inline constexpr char kGitIgnoreHint[] =
    "(각 폴더의 .gitignore와 .git/info/exclude, 전역 제외 파일을 git과 같은 규칙으로 따릅니다)";
inline constexpr char kPasswordGroup[] = " 백업 결과물인 zip 파일에 비밀번호 설정 ";
inline constexpr char kPasswordLabel[] = "비밀번호:";
// The password group: the second box, the grey line while one is stored, and what keeps the
// dialog open.
inline constexpr char kConfirmLabel[] = "비밀번호 확인:";
inline constexpr char kPasswordStoredHint[] = "(저장된 비밀번호가 있습니다. 비워 두면 저장된 비밀번호를 그대로 씁니다)";
inline constexpr char kPasswordMissing[] = "백업 파일을 암호화하려면 비밀번호를 입력하세요";
inline constexpr char kPasswordTooLong[] = "비밀번호가 너무 깁니다. 7-Zip이 열 수 있도록 99바이트(한글 33자) 이하로 입력하세요";
inline constexpr char kPasswordsDiffer[] = "두 비밀번호가 서로 다릅니다. 같은 비밀번호를 두 번 입력하세요";
inline constexpr char kAboutButton[] = "프로그램 정보";
inline constexpr char kHelpButton[] = "도움말";
inline constexpr char kApplyButton[] = "적용";
inline constexpr char kCancelButton[] = "취소";

// The help window and the about box, opened from the settings dialog.
inline constexpr char kHelpCaption[] = "도움말";
inline constexpr char kAboutCaption[] = "프로그램 정보";
inline constexpr char kClose[] = "닫기";
inline constexpr char kAboutDescription[] =
    "탐색기에서 프로젝트 폴더를 오른쪽 버튼으로 눌러, 백업할 필요가 없는 파일을 뺀 zip 파일로 바로 백업합니다.";
// The help text, in the edit control's line ends.
inline constexpr char kHelpBody[] =
    "[버전정보]\r\n"
    "1.2 : 같은 이름의 압축 파일이 이미 있으면 \"-1.zip\"처럼 날짜 뒤에 번호를 붙여 새 파일을 만듭니다. "
    "하루에도 여러 번 백업하는 분들을 위한 기능입니다.\r\n"
    "1.3 : 백업하는 동안에도 탐색기에서 하던 일을 계속하거나 다른 백업을 시작할 수 있습니다. "
    "여러 백업이 동시에 진행됩니다.\r\n"
    "\r\n"
    "[ 왜 만들었는가 ]\r\n"
    "프로그래머들은 프로젝트 폴더를 압축해서 다른 드라이브나 USB 메모리에 복사하는 식으로 날마다 소스를 "
    "백업하곤 합니다. 그런데 폴더를 통째로 압축하면 백업할 필요가 없는 파일까지 함께 들어가서, 날이 갈수록 "
    "공간이 낭비됩니다. 용량이 작은 매체라면 더욱 그렇습니다.\r\n"
    "이 프로그램은 그런 파일을 빼고 압축하며, 가장 빨리 쓸 수 있도록 탐색기의 오른쪽 버튼 메뉴에 들어 있습니다.\r\n"
    "\r\n"
    "[ 어떻게 사용하는가 ]\r\n"
    "탐색기에서 폴더를 오른쪽 버튼으로 누르면 메뉴에 \"프로젝트 백업 설정\" 항목이 있고, 폴더를 하나 이상 "
    "선택했을 때는 백업 항목도 나타납니다.\r\n"
    "- 폴더를 하나 선택하면 압축 파일 이름은 그 폴더의 이름에 오늘 날짜를 붙인 것입니다. 예를 들어 "
    "2026년 12월 12일에 Alpha 폴더를 백업하면 Alpha_20261212.zip이 됩니다.\r\n"
    "- 폴더를 여러 개 선택하면 그 폴더들이 들어 있는 상위 폴더의 이름에 오늘 날짜를 붙입니다.\r\n"
    "- 같은 이름의 압축 파일이 이미 있으면 날짜 뒤에 \"-1\"을 붙이고, 그것도 있으면 \"-2\", \"-3\"처럼 "
    "더 큰 번호를 붙입니다. (예: Alpha_20261212-1.zip)\r\n"
    "- \"백업폴더에 ... 백업하기\"는 옵션 페이지에서 정한 백업 폴더에 압축 파일을 만듭니다.\r\n"
    "- \"현 폴더에 ... 백업하기\"는 백업하는 폴더의 바로 옆, 그 폴더가 들어 있는 폴더에 압축 파일을 "
    "만듭니다. 백업 폴더를 정하지 않았으면 메뉴에는 이 항목만 나타납니다.\r\n"
    "- 설정에서 체크한 파일은 압축 파일에 넣지 않습니다.\r\n"
    "- 백업하는 동안에도 탐색기는 멈추지 않으며, 여러 백업을 동시에 진행할 수 있습니다.\r\n"
    "- 백업하는 도중에 \"취소\" 단추를 누르거나 Esc 키를 누르면 백업을 멈춥니다. 멈춘 백업은 아무 파일도 "
    "남기지 않으며, 이전에 만든 압축 파일은 그대로 남습니다.\r\n"
    "\r\n"
    "[ 설정 ]\r\n"
    "- 체크한 종류의 파일은 압축 파일에서 제외됩니다.\r\n"
    "- 옵션 페이지에서 압축 파일이 저장될 백업 폴더를 정합니다. 프로젝트와 다른 드라이브에 있는 폴더가 "
    "좋습니다. 예를 들어 프로젝트가 D 드라이브에 있다면 백업 폴더는 E:\\Backup처럼 E 드라이브에 두세요.\r\n"
    "- 항목을 개발 도구별로 나눈 것은 보기 편하게 하려는 것일 뿐입니다. 그룹 체크 박스가 켜진 모든 그룹에서 "
    "체크한 항목은 프로젝트의 언어와 상관없이 모든 백업에 적용됩니다. 그래서 다른 종류의 프로젝트는 물론 "
    "웹 페이지를 백업할 때도 쓸 수 있습니다.\r\n"
    "- 기본 설정은 대부분의 경우에 알맞지만, 프로젝트에 따라서는 이 중 일부 파일을 남겨야 할 수도 있습니다.\r\n"
    "- 옵션 페이지에서 .gitignore 항목을 켜면 프로젝트의 .gitignore 파일들과 .git/info/exclude, 사용자의 전역 "
    "제외 파일이 제외하는 파일과 폴더를 git과 똑같은 규칙으로 뺍니다. .git 폴더는 프로젝트의 기록이므로 언제나 "
    "백업합니다.\r\n"
    "- 어느 폴더에든 .fernstowignore 파일을 두면 .gitignore와 같은 형식으로 쓴 규칙에 맞는 파일을 이 항목과 "
    "상관없이 뺍니다. 프로젝트와 함께 옮겨 다니는 규칙입니다.\r\n"
    "- 옵션 페이지에서 보관할 백업 개수를 정하면, 백업이 끝날 때마다 압축 파일이 있는 폴더에서 같은 프로젝트의 "
    "압축 파일을 최근 것부터 그 개수만큼 남기고 나머지는 휴지통으로 옮깁니다. 0이면 모두 남깁니다. 방금 만든 "
    "파일과 읽기 전용 파일은 옮기지 않습니다.\r\n"
    "- 용량이 큰 몇 가지 종류만 빼도 절약되는 공간은 대부분 얻을 수 있습니다.\r\n"
    "\r\n"
    "[ 팁 ]\r\n"
    "이렇게 만든 압축 파일은 크기가 작아서 인터넷으로 주고받기에도 좋습니다. Visual C++ 프로젝트를 그냥 "
    "압축하면 미리 컴파일된 헤더 파일 하나만으로도 10MB 가량, 그 밖의 필요 없는 파일들로 20MB 가까이 더 "
    "커집니다.\r\n"
    "\r\n"
    "[ 프로그램 제거시 주의사항 ]\r\n"
    "이 프로그램은 탐색기 안에서 실행되므로, 제거한 뒤에도 탐색기를 다시 시작하거나 컴퓨터를 재부팅할 때까지 "
    "Fernstow.dll 파일이 남아 있을 수 있습니다. 제거한 직후에 다시 설치하면 파일을 쓸 수 없다는 메시지가 "
    "나올 수 있는데, 무시해도 되고 재부팅한 뒤에 설치하면 나오지 않습니다.\r\n"
    "\r\n"
    "여러 언어 그룹에 같은 항목이 있을 때는 켜진 그룹 중 어느 한 곳에서만 체크해도 그런 파일은 압축 파일에서 "
    "제외됩니다.\r\n";
// The whole help text: the product and its version, then the sections.
inline std::string HelpText() { return std::string(kProductTitle) + " (버전 1.3)\r\n\r\n" + kHelpBody; }

// The progress window's caption.
inline constexpr char kProgressCaption[] = "백업 압축 파일 만들기 중...";
// How far the whole backup has come, beside the clock: files done of the files found.
inline std::string FilesDone(std::size_t done, std::size_t found) {
  return "전체 파일 " + std::to_string(done) + " / " + std::to_string(found);
}
inline constexpr char kFindingFiles[] = "파일을 찾는 중...";
// The log's last line after an encrypted backup, and why a backup of the menu could not encrypt.
inline constexpr char kEncryptedLog[] = "이 백업 파일은 비밀번호로 암호화되었습니다 (AES-256)";
inline constexpr char kNoStoredPassword[] =
    "백업 파일을 암호화하도록 설정되어 있지만 저장된 비밀번호가 없습니다. 설정의 옵션 페이지에서 비밀번호를 입력하세요";

// What a backup left out or stored only in part, and why; shown before its window closes.
inline constexpr char kSkippedItems[] = "다음 항목은 백업하지 않았거나 온전히 백업하지 못했습니다:";
inline std::string MoreSkipped(std::size_t count) { return "그 밖에 " + std::to_string(count) + "개"; }
inline constexpr char kSkipped[] = "건너뜀";
inline constexpr char kSkippedFifo[] = "건너뜀, FIFO";
inline constexpr char kSkippedSocket[] = "건너뜀, 소켓";
inline constexpr char kSkippedDevice[] = "건너뜀, 장치 파일";
inline constexpr char kSkippedChanged[] = "건너뜀, 목록을 만든 뒤 바뀐 항목";
inline constexpr char kChangedWhileRead[] = "읽은 데까지만 저장함, 읽는 동안 바뀐 파일";
inline constexpr char kSkippedUnreadable[] = "건너뜀, 읽을 수 없는 파일";
inline constexpr char kSkippedFolderLink[] = "건너뜀, 폴더 링크";
inline constexpr char kSkippedDanglingLink[] = "건너뜀, 대상이 없는 링크";
inline constexpr char kSkippedUnreadableFolder[] = "건너뜀, 읽을 수 없는 폴더";
inline constexpr char kSkippedVanished[] = "건너뜀, 차례가 오기 전에 사라진 파일";
inline constexpr char kGivenUp[] = "포기함, 압축 파일에 담을 수 없음";
inline constexpr char kNoteMadeFolder[] = "없던 폴더를 만들었습니다";
inline constexpr char kNoteRemovedStale[] = "쓰다 만 임시 압축 파일을 지웠습니다";
inline constexpr char kNoteTookNextName[] = "그 이름이 이미 있어 다음 이름으로 저장했습니다";
inline constexpr char kNoteMovedToTrash[] = "최근 백업만 남기려고 휴지통으로 옮겼습니다";
inline constexpr char kNoteKeptReadOnly[] = "읽기 전용이라 남겨 두었습니다";
inline constexpr char kNoteCouldNotTrash[] = "휴지통으로 옮기지 못해 남겨 두었습니다";
inline constexpr char kNoteKeptStopped[] = "옮기기 전에 백업을 멈추어 남겨 두었습니다";
inline std::string NeverTried(std::size_t count) { return std::to_string(count) + "개 파일은 시도하지 못했습니다"; }

// The folder browser's title.
inline constexpr char kChooseFolderTitle[] = "폴더 지정";

// Programming errors of the small text functions.
inline std::string IndexError(int position) { return "StrFind()::String[" + std::to_string(position) + "] Index 오류"; }
inline std::string TypeError(char kind) { return "%" + (kind ? std::string(1, kind) : "") + " 타입 오류"; }

}  // namespace fernstow::ko
