@echo off
rem Asks before a step that cannot be undone: empties a folder only on a yes.
rem Usage: confirm-delete.cmd FOLDER
setlocal
if "%~1"=="" (
    echo usage: confirm-delete.cmd FOLDER
    call :keepwindow
    exit /b 2
)
call :findprograms
rem The folder's full name, as it is shown and as it is deleted from.
set "DIR=%~f1"
if not exist "%DIR%\*" (
    echo not a folder: "%DIR%"; nothing deleted
    call :keepwindow
    exit /b 2
)
rem A name that ends in a backslash (C:\, D:\stuff\) gets a second one, or the
rem C run-time would read the closing quote as part of it and run the
rem arguments after it together.
set "SHOWN=%DIR%"
if "%DIR:~-1%"=="\" set "SHOWN=%DIR%\"
"%PM%panelmsg" con "Everything in this folder will be deleted:" "" "%SHOWN%" "" "There is no undo."
rem If the warning cannot be shown, do not ask.
if not "%ERRORLEVEL%"=="0" (
    echo cannot show the warning; nothing deleted
    call :showcursor
    call :keepwindow
    exit /b 1
)
"%PM%yesno" "Delete them"
if "%ERRORLEVEL%"=="0" (
    del /q "%DIR%\*"
    echo Deleted.
) else (
    echo Nothing was deleted.
)
call :showcursor
call :keepwindow
exit /b 0

rem The programs beside this file, one folder up (as in the zip), or on PATH.
:findprograms
set "PM="
if exist "%~dp0panelmsg.exe" set "PM=%~dp0"
if not defined PM if exist "%~dp0..\panelmsg.exe" set "PM=%~dp0..\"
exit /b 0

rem panelmsg leaves the cursor hidden; the prompt makes the escape character,
rem and Windows 10 and later obey ESC [?25h.
:showcursor
rem A cmd of its own, given "prompt #$E#", shows the escape character
rem between two #; the last line it writes is that prompt.
for /f "delims=#" %%e in ('echo prompt #$E#^| cmd') do set "ESC=%%e"
<nul set /p "=%ESC%[?25h"
exit /b 0

rem Started by a double-click (cmd /c with this file's name), the window would
rem close at once: wait for a key. A cmd that keeps no %cmdcmdline% (wine's)
rem was surely not started so. No program is asked (find): none of another
rem toolset earlier on PATH can answer instead.
:keepwindow
rem call expands the line a second time: first with its quotes taken out,
rem so that all of it stays within the quotes of set and of if, then with
rem this file's name taken out. (Wine 8's cmd replaces nothing in !var!.)
setlocal EnableDelayedExpansion
set "PM_LINE=!cmdcmdline!"
if not defined PM_LINE exit /b 0
call set "PM_LINE=%%PM_LINE:"=%%"
call set "PM_REST=%%PM_LINE:%~nx0=%%"
if /i not "!PM_REST!"=="!PM_LINE!" pause
exit /b 0
