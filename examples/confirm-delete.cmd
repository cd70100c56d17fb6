@echo off
rem Asks before a step that cannot be undone: empties a folder only on a yes.
rem Usage: confirm-delete.cmd FOLDER
rem Status: 0 deleted; 1 not everything deleted; 2 the person said no;
rem 3 refused (no folder, or one it cannot show), nothing asked.
rem Without delayed expansion a ! or ^ in the folder's name is kept as it is,
rem also when this file runs under cmd /v:on.
setlocal DisableDelayedExpansion
rem It acts only on the folder its box shows, and refuses (status 3,
rem nothing asked) whatever it cannot show or reach whole.
set "ARG=%~1"
if not defined ARG goto usage
if "%ARG: =%"=="" goto usage
call :findprograms
if not defined FOUND (
    echo %MISSING% not found beside this file or on PATH; nothing deleted
    call :keepwindow
    exit /b 3
)
rem The folder's full name, as it is shown and as it is emptied. cmd gives
rem none for a name longer than it can handle: then nothing is done, as
rem "%DIR%\*" would be the current drive's root.
set "DIR=%~f1"
if not defined DIR (
    echo cannot tell the folder's full name ^(too long for cmd?^); nothing deleted
    call :keepwindow
    exit /b 3
)
if not exist "%DIR%\*" (
    echo not a folder: "%DIR%"; nothing deleted
    call :keepwindow
    exit /b 3
)
rem A drive's root only when it was named so.
rem (An if /i after another if is no syntax Wine 8's cmd takes.)
if /i not "%ARG%"=="%DIR%" if "%DIR:~1%"==":\" goto rootnotnamed
rem Shown as it is; emptied as "%DIR%\*", without the backslash that a root
rem (C:\) or a name typed so ends in.
set "SHOWN=%DIR%"
if "%DIR:~-1%"=="\" set "DIR=%DIR:~0,-1%"
rem The folder cd reaches by that name is the one shown, or nothing is done.
rem (Where cd fails, the current folder stays, and is another; Wine 8's cmd
rem runs what follows || whether or not the command before it failed.)
set "HERE=%CD%"
cd /d "%SHOWN%" 2>nul
set "REACHED=%CD%"
cd /d "%HERE%"
if "%REACHED:~-1%"=="\" set "REACHED=%REACHED:~0,-1%"
if /i not "%REACHED%"=="%DIR%" goto unreached
call :breakname
if %LINES% GTR 15 (
    echo the folder's name is too long to show in the box; nothing deleted
    call :keepwindow
    exit /b 3
)
"%PM%panelmsg" con "Everything in this folder will be deleted:" "" %NAMEARGS% "" "There is no undo."
rem If the warning cannot be shown, do not ask.
if not "%ERRORLEVEL%"=="0" (
    echo the warning could not be shown; nothing deleted
    call :showcursor
    call :keepwindow
    exit /b 3
)
"%PM%yesno" "Delete them"
if not "%ERRORLEVEL%"=="0" (
    echo Nothing was deleted.
    call :showcursor
    call :keepwindow
    exit /b 2
)
call :empty
rem Said "Deleted." only when nothing is left.
set "LEFT="
for /f "eol=: delims=" %%f in ('dir /b /a "%DIR%\" 2^>nul') do set "LEFT=1"
if defined LEFT (
    echo Not everything was deleted. Still in "%DIR%\":
    dir /b /a "%DIR%\"
    call :showcursor
    call :keepwindow
    exit /b 1
)
echo Deleted.
call :showcursor
call :keepwindow
exit /b 0

:usage
echo usage: confirm-delete.cmd FOLDER
call :keepwindow
exit /b 3

:rootnotnamed
echo "%ARG%" is the drive's root "%DIR%"; name it so to empty it; nothing deleted
call :keepwindow
exit /b 3

:unreached
echo cannot reach the folder "%SHOWN%" by its name; nothing deleted
call :keepwindow
exit /b 3

rem Everything in the folder, the folder itself kept: first every file, of
rem any attribute (read-only, hidden, system), in it and below it, then its
rem subfolders, hidden ones too (dir /a:d lists them, for /d would not).
rem A name starts with anything but a colon, which no name holds.
:empty
del /f /s /q /a "%DIR%\*" >nul
for /f "eol=: delims=" %%d in ('dir /b /a:d "%DIR%\" 2^>nul') do (
    attrib -r -h -s "%DIR%\%%d" >nul 2>&1
    rd /s /q "%DIR%\%%d"
)
exit /b 0

rem The folder's name (SHOWN) as lines of at most 74 characters, broken after a
rem backslash where one is, for the box: NAMEARGS holds them quoted, LINES
rem how many. It moves one character at a time (percent expansion with
rem fixed offsets, as every cmd has), so that &, ^, ! and % in a name stay
rem text. A line that ends in a backslash gets a second one, or the C
rem run-time would read the closing quote as part of the argument. A * (in
rem no file name) marks the end: some cmds give the whole text, not
rem nothing, for the rest after a last character.
:breakname
set "REST=%SHOWN%*"
set "HEAD="
set "TAIL="
set /a LENGTH=0, LINES=0
set NAMEARGS=
:nextchar
set "CHAR=%REST:~0,1%"
if "%CHAR%"=="*" goto lastline
set "REST=%REST:~1%"
if %LENGTH%==74 call :fullline
set "TAIL=%TAIL%%CHAR%"
set /a LENGTH+=1
if not "%CHAR%"=="\" goto nextchar
set "HEAD=%HEAD%%TAIL%"
set "TAIL="
goto nextchar
:lastline
set "HEAD=%HEAD%%TAIL%"
call :addline
exit /b 0

rem The line is full: it ends after its last backslash, and what follows
rem that starts the next; without a backslash it ends where it is.
:fullline
if not defined HEAD (
    set "HEAD=%TAIL%"
    set "TAIL="
)
call :addline
set "HEAD="
set /a LENGTH=0
set "COUNT=%TAIL%*"
:counttail
if "%COUNT:~0,1%"=="*" exit /b 0
set /a LENGTH+=1
set "COUNT=%COUNT:~1%"
goto counttail

:addline
if "%HEAD:~-1%"=="\" set "HEAD=%HEAD%\"
set NAMEARGS=%NAMEARGS% "%HEAD%"
set /a LINES+=1
exit /b 0

rem The programs beside this file, or one folder up (as in the zip), both
rem there; else where cmd finds them, in the current folder or on PATH (PM
rem empty). FOUND when both are found, else MISSING names the first not.
:findprograms
set "PM="
set "FOUND="
set "MISSING="
if exist "%~dp0panelmsg.exe" set "PM=%~dp0"
if not defined PM if exist "%~dp0..\panelmsg.exe" set "PM=%~dp0..\"
call :findprogram panelmsg.exe
call :findprogram yesno.exe
if not defined MISSING set "FOUND=1"
exit /b 0
:findprogram
if exist "%PM%%~1" exit /b 0
if not defined PM if not "%~$PATH:1"=="" exit /b 0
if not defined MISSING set "MISSING=%~n1"
exit /b 0

rem panelmsg leaves the cursor hidden; the prompt makes the escape character,
rem and Windows 10 and later obey ESC [?25h. It goes to the console itself
rem (con), never into a log or a pipe the output goes to.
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
