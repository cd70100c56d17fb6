@echo off
rem Shows a message in a box, asks whether to go on, and branches on the
rem answer: the way a batch file uses panelmsg and yesno.
panelmsg con "The backup disk must be connected." "" "Connect it now."
if errorlevel 1 goto cannotshow
yesno "Is the disk connected"
if errorlevel 1 goto no
echo Answer was yes: the batch file takes its yes branch.
goto end
:no
echo Answer was no: the batch file takes its no branch.
goto end
:cannotshow
echo The message could not be shown.
:end
