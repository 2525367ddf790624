@echo off
echo My Application would start here: replace MyApp.bat by your own program.
pause
