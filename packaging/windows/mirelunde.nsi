; The game's installer: per user, without administrator rights, into %LOCALAPPDATA%\Programs\mirelunde.
; makensis -DVERSION=... -DSTAGE=<folder with the files> -DFILES=<installed.nsh> -DUNFILES=<uninstall.nsh>
;          -DICON=<mirelunde.ico> -DOUTFILE=<setup.exe> mirelunde.nsi
; A 64-bit installer, as the game is: it also runs where no 32-bit Windows programs can.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include "MUI2.nsh"

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mirelunde"
Name "ミレルンデ mirelunde ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\mirelunde"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
BrandingText "mirelunde ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\mirelunde.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(KeptTitle)"
!define MUI_FINISHPAGE_TEXT "$(KeptText)"
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

LangString KeptTitle ${LANG_JAPANESE} "ミレルンデを削除しました"
LangString KeptText ${LANG_JAPANESE} "セーブデータと設定は残してあります:$\r$\n$APPDATA\mirelunde$\r$\n$\r$\n要らなければこのフォルダを削除してください。"
LangString KeptTitle ${LANG_ENGLISH} "mirelunde has been removed"
LangString KeptText ${LANG_ENGLISH} "Your save and settings are kept in$\r$\n$APPDATA\mirelunde$\r$\n$\r$\nDelete that folder if you no longer want them."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductName" "mirelunde"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileDescription" "mirelunde ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_JAPANESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_JAPANESE} "CompanyName" "The Mirelunde developers"
VIAddVersionKey /LANG=${LANG_JAPANESE} "LegalCopyright" "The Mirelunde developers"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "mirelunde"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\ミレルンデ mirelunde.lnk" "$INSTDIR\mirelunde.exe" "" "$INSTDIR\mirelunde.exe" 0
    WriteRegStr HKCU "${KEY}" "DisplayName" "ミレルンデ mirelunde"
    WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${KEY}" "Publisher" "The Mirelunde developers"
    WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\mirelunde.exe,0"
    WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Removes exactly what was installed, never the folder's other files: the save and the settings live in
; %APPDATA%\mirelunde and stay.
Section "Uninstall"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\ミレルンデ mirelunde.lnk"
    DeleteRegKey HKCU "${KEY}"
SectionEnd
