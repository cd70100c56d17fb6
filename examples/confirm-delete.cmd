@echo off
rem Asks before a step that cannot be undone: empties a folder only on a yes.
rem Usage: confirm-delete.cmd FOLDER
if "%~1"=="" (
    echo usage: confirm-delete.cmd FOLDER
    exit /b 2
)
panelmsg con "Everything in this folder will be deleted:" "" "%~1" "" "There is no undo."
rem If the warning cannot be shown, do not ask.
if not "%ERRORLEVEL%"=="0" (
    echo cannot show the warning; nothing deleted
    exit /b 1
)
yesno "Delete them"
if "%ERRORLEVEL%"=="0" (
    del /q "%~1\*"
    echo Deleted.
) else (
    echo Nothing was deleted.
)
