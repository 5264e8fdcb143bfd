' Puts a "Barrelhaven" shortcut in the Start menu that starts the game from
' this folder with your own files in %APPDATA%\Barrelhaven (--player-folder).
Set shell = CreateObject("WScript.Shell")
Set files = CreateObject("Scripting.FileSystemObject")
here = files.GetParentFolderName(WScript.ScriptFullName)
menu = shell.SpecialFolders("Programs")
Set link = shell.CreateShortcut(menu & "\Barrelhaven.lnk")
link.TargetPath = here & "\barrelhaven.exe"
link.Arguments = "--player-folder"
link.WorkingDirectory = here
link.IconLocation = here & "\barrelhaven.exe,0"
link.Description = "Run an oil refinery"
link.Save
MsgBox "Barrelhaven is in your Start menu.", vbInformation, "Barrelhaven"
