<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>Teaching Pendant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No robot identified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Axes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H/W Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MCS Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TP Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>guest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position Data Name*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Robot Programs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File_Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Teach File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order: No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order: Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order: Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order: Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aux Axes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Robot Axes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coord</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Multi-turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arm Outputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servo OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold a button to move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Move to Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>


Home
Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>


Hand
Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>


Encoder
Reset Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Cycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed / Step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital I/O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Output 1~16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arm I/O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arm Input (row 1) / Arm Output (row 2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a cell, then press Edit to change it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servo Lamp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date / Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Current Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update file chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temporary Key Switch Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/S Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In force</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Company</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the level, then enter the login ID and the password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controller critical error.
Check the controller, then restart the pendant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teaching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>addTargetDialog</name>
    <message>
        <source>Add Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Joint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ccDialog</name>
    <message>
        <source>Crossover Counter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Crossover Counter (multi-turn)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the crossover counter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>changeQuestionDialog</name>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlighted: moved further than the limits of the settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>encoderResetter</name>
    <message>
        <source>Encoder Resetter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Choose the joints to reset, then press Start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Switch the servo ON at the controller.
   The pendant confirms it and switches the servo off again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Move each chosen joint to its label mark,
   then press Done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>helpDialog</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; Before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>initWindow</name>
    <message>
        <source>KORU Wizard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>keyboardDialog</name>
    <message>
        <source>Keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>keyboardMemoDialog</name>
    <message>
        <source>Keyboard - Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>keyboardQlineDialog</name>
    <message>
        <source>Keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Caps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>keypadDialog</name>
    <message>
        <source>Keypad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>loginDialog</name>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pendant</name>
    <message>
        <source>Checking Version : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating Version : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening Robot... %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed, moved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(none)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to save Current Position?
%1 becomes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put %1 back as it was before the store of %2?
%3 records change. The file it replaces keeps a backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put %1 back as it was before the store of %2?
The file it replaces keeps a backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history needs a login.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No teach file is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connection to the controller.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backups of %1 on the controller yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before the store of %1 it was as now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Before the store of %1 and now: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 across the backups (newest first):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back. The replaced file is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The language is not kept for the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Trying to Open Robot..</source>
        <translation>Still trying to open the robot...</translation>
    </message>
    <message>
        <source>Robot is Opened Successfully.</source>
        <translation>The robot is open.</translation>
    </message>
    <message>
        <source>Fail to Check Version..</source>
        <translation>Failed to check the version.</translation>
    </message>
    <message>
        <source>VTP will start soon.. Please Wait!</source>
        <translation>VTP will start soon. Please wait!</translation>
    </message>
    <message>
        <source>Key Switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn to AUTO Mode</source>
        <translation>Switched to AUTO mode</translation>
    </message>
    <message>
        <source>No controller data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to get permission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to turn servo off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servo Off : Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Servo Off : OK!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to reset encoder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to check svon.</source>
        <translation>Unable to check the servo.</translation>
    </message>
    <message>
        <source>Servo On : OK!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Reset Finished!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Reset Failed (Unable to call calcplsoffset)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Reset Failed (Unable to call saveparams)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Reset Failed (Invalid HWDEF parameter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please reboot and retry after checking Controller HW setting</source>
        <translation>Please check the controller&apos;s hardware settings, then reboot and retry</translation>
    </message>
    <message>
        <source>Update Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please set your update file!</source>
        <translation>Please choose your update file!</translation>
    </message>
    <message>
        <source>Update Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your update file version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer could not be run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ENGINEER Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to Login</source>
        <translation>Failed to log in</translation>
    </message>
    <message>
        <source>Please switch to Teach mode first</source>
        <translation>Please switch to TEACH mode first</translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your ID or password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Doesn&apos;t support this Robot type</source>
        <translation>This robot type is not supported</translation>
    </message>
    <message>
        <source>Doesn&apos;t support this MCS Version</source>
        <translation>This MCS version is not supported</translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a number. (float or integer)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;YES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;NO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check the %1!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be set:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exception : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder Resetter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to reset encoder?</source>
        <translation>Do you want to reset the encoders?</translation>
    </message>
    <message>
        <source>Did you finished adjusting each labels?</source>
        <translation>Have you finished adjusting each joint to its label?</translation>
    </message>
    <message>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check the Date/Time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date/Time error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pendant clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The controller&apos;s clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Setup Ok</source>
        <translation>The time is set.</translation>
    </message>
    <message>
        <source>
(the controller&apos;s clock; this computer keeps its own)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open SW update file</source>
        <translation>Open the software update file</translation>
    </message>
    <message>
        <source>A/S Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/S Info set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to set Info?</source>
        <translation>Do you want to save the A/S information?</translation>
    </message>
    <message>
        <source>Failed to save A/S Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to get current AS Information?</source>
        <translation>Do you want to load the current A/S information?</translation>
    </message>
    <message>
        <source>Do you want to set default AS Information?</source>
        <translation>Do you want to load the default A/S information?</translation>
    </message>
    <message>
        <source>Do you want to clear AS Information?</source>
        <translation>Do you want to clear the A/S information?</translation>
    </message>
    <message>
        <source>Time set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to set the time?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to Reset Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to start update?</source>
        <translation>Do you want to start the update?</translation>
    </message>
    <message>
        <source>Update Cancelled!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No installer in this build</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintenance (log in for more)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update file (.deb) on the update media.
Put the USB stick in, then Refresh.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IO mode choice</source>
        <translation>I/O mode</translation>
    </message>
    <message>
        <source>Are you sure &apos;Disconnect&apos;?</source>
        <translation>Are you sure you want to disconnect?</translation>
    </message>
    <message>
        <source>Are you sure &apos;Connect&apos;?</source>
        <translation>Are you sure you want to connect?</translation>
    </message>
    <message>
        <source>No reply from the controller
(jog stopped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command connection lost
(jog stopped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No command channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear choice first</source>
        <translation>Linear move</translation>
    </message>
    <message>
        <source>Are you sure? (Robot + Auxiliary Axes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linear choice second</source>
        <translation>Linear move</translation>
    </message>
    <message>
        <source>Are you sure? (Robot Only)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position reading failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion permission refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close to Singular Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angle Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion permission refused
(jog stopped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion queue query failed
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close to Singular Point
(low speed mode)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close to Angle Limit
(low speed mode)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Limit
(low speed mode)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Position Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MOVE Only Robot Arm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Arrived</source>
        <translation>Target reached</translation>
    </message>
    <message>
        <source>Previous target does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Arrived
(BackTo Last Position)</source>
        <translation>Target reached
(back at the last position)</translation>
    </message>
    <message>
        <source>Home Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to
Move to Home Position?</source>
        <translation>Are you sure you want to
move to the home position?</translation>
    </message>
    <message>
        <source>Arrived Home Position.</source>
        <translation>Arrived at the home position.</translation>
    </message>
    <message>
        <source>Home Position..</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrived Home Position</source>
        <translation>Arrived at the home position</translation>
    </message>
    <message>
        <source>Encoder Reset Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to
Move to Encoder Reset Position?</source>
        <translation>Are you sure you want to
move to the encoder reset position?</translation>
    </message>
    <message>
        <source>MoveTo Encoder Reset Position</source>
        <translation>Moving to the encoder reset position</translation>
    </message>
    <message>
        <source>Arrived Encoder Reset Position</source>
        <translation>Arrived at the encoder reset position</translation>
    </message>
    <message>
        <source>Hand Alignment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to do Hand Alignment?</source>
        <translation>Are you sure you want to align the hand?</translation>
    </message>
    <message>
        <source>MoveTo Hand Alignment Position</source>
        <translation>Moving to the hand alignment position</translation>
    </message>
    <message>
        <source>Arrived Hand Alignment Position</source>
        <translation>Arrived at the hand alignment position</translation>
    </message>
    <message>
        <source>Motion queue query failed
(path check stopped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motion permission refused
(path check stopped)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path Check (Cycle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to check Path 1 Cycle?</source>
        <translation>Are you sure you want to check path 1 as a cycle?</translation>
    </message>
    <message>
        <source>Path Check (Step)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to check Path 1 Step?</source>
        <translation>Are you sure you want to check path 1 step by step?</translation>
    </message>
    <message>
        <source>Extended Output 17~32</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Output 1~16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Python Teaching data size exceeded 10. Please change it.</source>
        <translation>A Python teaching data array has more than 10 elements. Please change it.</translation>
    </message>
    <message>
        <source>Python Teaching data size exceeded 10.
Please change it.</source>
        <translation>A Python teaching data array
has more than 10 elements.
Please change it.</translation>
    </message>
    <message>
        <source>Python Teaching name is the same. Please change it.</source>
        <translation>Two Python teaching data have the same name. Please change one.</translation>
    </message>
    <message>
        <source>Python Teaching name is the same.
Please change it.</source>
        <translation>Two Python teaching data
have the same name.
Please change one.</translation>
    </message>
    <message>
        <source>No teach file is open.
The change stays on the pendant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to save Current Position?</source>
        <translation>Are you sure you want to save the current position?</translation>
    </message>
    <message>
        <source>Select Your Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no earlier file to back up)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Your Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The teach file %1 was not stored on the controller:
%2
The change is kept on the pendant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>degrees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check the %1: a number more than 0 and at most 1000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The limits are not kept for the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The teach file could not be written.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program list could not be read.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The teach file put back does not open.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool offsets could not be written.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 offset &quot;%2&quot; is not a number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 offset %2 is beyond +-%3 %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your Python Teaching Data.
PreMsg=%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your
Python Teaching Data.
PreMsg=%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your Python Teaching Data.
=%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please check your
Python Teaching Data.
Exception=%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stored in %2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool %1 Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emergency Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pendant Temperature Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>postureDialog</name>
    <message>
        <source>Posture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>rbcoordDialog</name>
    <message>
        <source>Coordinate System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>teachHistoryDialog</name>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backups, newest first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Member</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put Back Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>terminateWindow</name>
    <message>
        <source>Teaching Pendant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The teaching pendant has stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>toolDialog</name>
    <message>
        <source>Tool</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>toolSettingDialog</name>
    <message>
        <source>Tool Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool 1 Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
