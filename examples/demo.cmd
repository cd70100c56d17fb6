@echo off
rem Shows a message in a box, asks whether to go on, and branches on the
rem answer: the way a batch file uses panelmsg and yesno.
setlocal
call :findprograms
"%PM%panelmsg" con "The backup disk must be connected." "" "Connect it now."
if errorlevel 1 goto cannotshow
"%PM%yesno" "Is the disk connected"
if errorlevel 1 goto no
echo Answer was yes: the batch file takes its yes branch.
goto end
:no
echo Answer was no: the batch file takes its no branch.
goto end
:cannotshow
echo The message could not be shown.
:end
call :showcursor
call :keepwindow
exit /b 0

rem The programs beside this file, one folder up (as in the zip), or on PATH.
:findprograms
set "PM="
if exist "%~dp0panelmsg.exe" set "PM=%~dp0"
if not defined PM if exist "%~dp0..\panelmsg.exe" set "PM=%~dp0..\"
exit /b 0

rem panelmsg leaves the cursor hidden (yesno shows it while it waits); this
rem file is done with the screen, so it shows it on every way out. The
rem prompt makes the escape character; Windows 10 and later obey ESC [?25h.
rem It goes to the console itself (con), never into a log or a pipe the
rem output goes to.
:showcursor
rem A cmd of its own, given "prompt #$E#", shows the escape character
rem between two #; the last line it writes is that prompt.
for /f "delims=#" %%e in ('echo prompt #$E#^| cmd') do set "ESC=%%e"
rem Without a console (nothing to show the cursor on) the error goes nowhere.
call :toconsole 2>nul
exit /b 0
:toconsole
<nul set /p "=%ESC%[?25h" >con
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
