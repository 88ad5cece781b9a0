@echo off
rem Compares each ALT netlist after the first with the first and sorts them into
rem equal, differing, no nets (either file holds no net: the tool's warning
rem follows) and trouble (the tool's error follows), as compare-all.sh does.
rem Ends with status 0 when all are equal, 1 when any is not, 2 when no
rem reference is given or no folder for the tool's output can be made in TEMP.
rem A name may hold wildcards. Runs the vardelk.exe of the folder above this
rem one (the zip's layout), else the vardelk on PATH.
rem   examples\compare-all.cmd reference.alt boards\*.alt
setlocal EnableExtensions DisableDelayedExpansion
if "%~1"=="" goto usage
set "vardelk=vardelk"
if exist "%~dp0..\vardelk.exe" set "vardelk=%~dp0..\vardelk.exe"
set "ref=%~1"
rem The comparisons' output goes to a folder of this run's own: a run started
rem in the same second draws the same %RANDOM% numbers, and md fails on a
rem name that is taken.
set tries=0
:folder
set /a tries+=1
if %tries% gtr 50 goto no-folder
set "work=%TEMP%\vardelk-compare-all-%RANDOM%"
md "%work%" 2>nul
if errorlevel 1 goto folder
set "out=%work%\out.txt"
set "err=%work%\err.txt"
set status=0

:next
shift
if "%~1"=="" goto done
rem A pattern that matches no file is compared as it is, and so is reported.
rem The name goes in a variable, not through call, which would take its %.
set found=
for %%F in ("%~1") do (
  set "file=%%~F"
  call :compare
)
if defined found goto next
set "file=%~1"
call :compare
goto next

:done
rd /s /q "%work%"
exit /b %status%

:usage
>&2 echo usage: compare-all.cmd reference.alt file.alt...
exit /b 2

:no-folder
>&2 echo compare-all.cmd: no folder could be made in %TEMP%
exit /b 2

rem Compares the file named in file with the reference and prints which kind
rem it is.
:compare
set found=1
"%vardelk%" -c "%ref%" "%file%" >"%out%" 2>"%err%"
set rc=%ERRORLEVEL%
if "%rc%"=="0" goto compared
if "%rc%"=="2" goto trouble
call :say "usage error"
set status=1
exit /b

rem A warning on standard error tells of a file without nets; else the second
rem line of the output says equal or begins the list of differences.
:compared
set nets=yes
for /f "usebackq tokens=1" %%a in ("%err%") do if "%%a"=="warning:" set nets=
if not defined nets goto no-nets
set "verdict="
for /f "usebackq skip=1 delims=" %%L in ("%out%") do if not defined verdict set "verdict=%%L"
if "%verdict:~0,15%"==" netlist equal " goto equal
call :say differs
set status=1
exit /b

:no-nets
call :say "no nets"
for /f "usebackq tokens=1* delims= " %%a in ("%err%") do if "%%a"=="warning:" echo  warning: %%b
set status=1
exit /b

:equal
call :say equal
exit /b

rem The tool's error lines follow the name, as the tool wrote them.
:trouble
call :say trouble
for /f "usebackq tokens=1* delims= " %%a in ("%out%") do if "%%a"=="error" echo  error %%b
set status=1
exit /b

rem Prints "%1: FILE"; the name goes through a for variable, so that cmd.exe
rem takes no & or ^ in it for its own.
:say
for /f "delims=" %%N in ("%file%") do echo %~1: %%N
exit /b
