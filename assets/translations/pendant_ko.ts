<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>Teaching Pendant</source>
        <translation>티칭 펜던트</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>No robot identified</source>
        <translation>확인된 로봇 없음</translation>
    </message>
    <message>
        <source>Serial No.</source>
        <translation>시리얼 번호</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>축 수</translation>
    </message>
    <message>
        <source>H/W Version</source>
        <translation>H/W 버전</translation>
    </message>
    <message>
        <source>MCS Version</source>
        <translation>MCS 버전</translation>
    </message>
    <message>
        <source>TP Version</source>
        <translation>TP 버전</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>등급</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>계정</translation>
    </message>
    <message>
        <source>guest</source>
        <translation>게스트</translation>
    </message>
    <message>
        <source>Temp.</source>
        <translation>온도</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>메모리</translation>
    </message>
    <message>
        <source>History</source>
        <translation>이력</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>메모</translation>
    </message>
    <message>
        <source>Program List</source>
        <translation>프로그램 목록</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>고급</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>일반</translation>
    </message>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Position Data Name*</source>
        <translation>위치 데이터 이름*</translation>
    </message>
    <message>
        <source>Positions</source>
        <translation>위치 목록</translation>
    </message>
    <message>
        <source>Robot Programs</source>
        <translation>로봇 프로그램</translation>
    </message>
    <message>
        <source>No</source>
        <translation>번호</translation>
    </message>
    <message>
        <source>File_Name</source>
        <translation>파일 이름</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Default Teach File</source>
        <translation>기본 티칭 파일</translation>
    </message>
    <message>
        <source>Order: No.</source>
        <translation>정렬: 번호</translation>
    </message>
    <message>
        <source>Order: Name</source>
        <translation>정렬: 이름</translation>
    </message>
    <message>
        <source>Order: Type</source>
        <translation>정렬: 종류</translation>
    </message>
    <message>
        <source>Order: Date</source>
        <translation>정렬: 날짜</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>Joint</source>
        <translation>관절</translation>
    </message>
    <message>
        <source>Aux Axes</source>
        <translation>부가축</translation>
    </message>
    <message>
        <source>Robot Axes</source>
        <translation>로봇 축</translation>
    </message>
    <message>
        <source>Posture</source>
        <translation>자세</translation>
    </message>
    <message>
        <source>Multi</source>
        <translation>멀티턴</translation>
    </message>
    <message>
        <source>Coord</source>
        <translation>좌표계</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>툴</translation>
    </message>
    <message>
        <source>No Tool</source>
        <translation>툴 없음</translation>
    </message>
    <message>
        <source>Use Multi-turn</source>
        <translation>멀티턴 사용</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>교체</translation>
    </message>
    <message>
        <source>Arm Outputs</source>
        <translation>암 출력</translation>
    </message>
    <message>
        <source>Servo OFF</source>
        <translation>서보 OFF</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>직선</translation>
    </message>
    <message>
        <source>Hold a button to move</source>
        <translation>버튼을 누르고 있으면 움직입니다</translation>
    </message>
    <message>
        <source> Back</source>
        <translation> 되돌아가기</translation>
    </message>
    <message>
        <source> Move to Target</source>
        <translation> 목표로 이동</translation>
    </message>
    <message>
        <source>


Home
Position</source>
        <translation>


원점
위치</translation>
    </message>
    <message>
        <source>


Hand
Alignment</source>
        <translation>


핸드
정렬</translation>
    </message>
    <message>
        <source>


Encoder
Reset Position</source>
        <translation>


엔코더
리셋 위치</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>경로</translation>
    </message>
    <message>
        <source> Cycle</source>
        <translation> 사이클</translation>
    </message>
    <message>
        <source> Step</source>
        <translation> 스텝</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>종류</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>스텝</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>느리게</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>빠르게</translation>
    </message>
    <message>
        <source>Speed / Step</source>
        <translation>속도 / 스텝</translation>
    </message>
    <message>
        <source>Digital I/O</source>
        <translation>디지털 I/O</translation>
    </message>
    <message>
        <source>Digital Input</source>
        <translation>디지털 입력</translation>
    </message>
    <message>
        <source>Digital Output</source>
        <translation>디지털 출력</translation>
    </message>
    <message>
        <source>Extended Output 1~16</source>
        <translation>확장 출력 1~16</translation>
    </message>
    <message>
        <source>Arm I/O</source>
        <translation>암 I/O</translation>
    </message>
    <message>
        <source>Arm Input (row 1) / Arm Output (row 2)</source>
        <translation>암 입력 (1행) / 암 출력 (2행)</translation>
    </message>
    <message>
        <source>Select a cell, then press Edit to change it.</source>
        <translation>칸을 고른 뒤 편집을 눌러 바꾸십시오.</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>프로그램</translation>
    </message>
    <message>
        <source>Device Test</source>
        <translation>장치 테스트</translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation>스피커</translation>
    </message>
    <message>
        <source>Vibration</source>
        <translation>진동</translation>
    </message>
    <message>
        <source>Servo Lamp</source>
        <translation>서보 램프</translation>
    </message>
    <message>
        <source>Date / Time</source>
        <translation>날짜 / 시간</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>년</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>월</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>일</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>시</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>분</translation>
    </message>
    <message>
        <source>Sec</source>
        <translation>초</translation>
    </message>
    <message>
        <source>Get Current Time</source>
        <translation>현재 시간 가져오기</translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation>시간 설정</translation>
    </message>
    <message>
        <source>Maintenance (log in for more)</source>
        <translation>유지보수 (로그인하면 더 보입니다)</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>소프트웨어 업데이트</translation>
    </message>
    <message>
        <source>No update file chosen</source>
        <translation>업데이트 파일을 고르지 않았습니다</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>선택...</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>Temporary Key Switch Mode</source>
        <translation>임시 키 스위치 모드</translation>
    </message>
    <message>
        <source>A/S Information</source>
        <translation>A/S 정보</translation>
    </message>
    <message>
        <source>In force</source>
        <translation>적용 중</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>회사</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>이메일</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>전화</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>웹</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>현재</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>불러오는 중...</translation>
    </message>
    <message>
        <source>Choose the level, then enter the login ID and the password.</source>
        <translation>등급을 고른 뒤 로그인 ID와 비밀번호를 입력하십시오.</translation>
    </message>
    <message>
        <source>Controller critical error.
Check the controller, then restart the pendant.</source>
        <translation>컨트롤러 치명적 에러.
컨트롤러를 점검한 뒤 펜던트를 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>메뉴</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>Teaching</source>
        <translation>티칭</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Jog</source>
        <translation>조그</translation>
    </message>
    <message>
        <source>Viewer</source>
        <translation>뷰어</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
</context>
<context>
    <name>addTargetDialog</name>
    <message>
        <source>Add Target</source>
        <translation>목표 추가</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>위치</translation>
    </message>
    <message>
        <source>Joint</source>
        <translation>관절</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>직선</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>ccDialog</name>
    <message>
        <source>Crossover Counter</source>
        <translation>회전 카운터</translation>
    </message>
    <message>
        <source>Crossover Counter (multi-turn)</source>
        <translation>회전 카운터 (멀티턴)</translation>
    </message>
    <message>
        <source>Use the crossover counter</source>
        <translation>회전 카운터 사용</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>changeQuestionDialog</name>
    <message>
        <source>Question</source>
        <translation>질문</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>레코드</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>After</source>
        <translation>이후</translation>
    </message>
    <message>
        <source>Highlighted: moved further than the limits of the settings</source>
        <translation>강조: 설정의 한계보다 크게 이동함</translation>
    </message>
</context>
<context>
    <name>encoderResetter</name>
    <message>
        <source>Encoder Resetter</source>
        <translation>엔코더 리셋</translation>
    </message>
    <message>
        <source>Encoder Reset</source>
        <translation>엔코더 리셋</translation>
    </message>
    <message>
        <source>1. Choose the joints to reset, then press Start.</source>
        <translation>1. 리셋할 관절을 고르고 시작을 누르십시오.</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>2. Switch the servo ON at the controller.
   The pendant confirms it and switches the servo off again.</source>
        <translation>2. 컨트롤러에서 서보를 켜십시오.
   펜던트가 이를 확인하고 서보를 다시 끕니다.</translation>
    </message>
    <message>
        <source>3. Move each chosen joint to its label mark,
   then press Done.</source>
        <translation>3. 고른 관절을 각각 표시 눈금에 맞춘 뒤
   완료를 누르십시오.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>helpDialog</name>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>목차</translation>
    </message>
    <message>
        <source>&lt; Before</source>
        <translation>&lt; 이전</translation>
    </message>
    <message>
        <source>After &gt;</source>
        <translation>다음 &gt;</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>initWindow</name>
    <message>
        <source>KORU Wizard</source>
        <translation>KORU 마법사</translation>
    </message>
</context>
<context>
    <name>keyboardDialog</name>
    <message>
        <source>Keyboard</source>
        <translation>키보드</translation>
    </message>
    <message>
        <source>Caps</source>
        <translation>Caps</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>띄어쓰기</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>입력</translation>
    </message>
</context>
<context>
    <name>keyboardMemoDialog</name>
    <message>
        <source>Keyboard - Memo</source>
        <translation>키보드 - 메모</translation>
    </message>
    <message>
        <source>Caps</source>
        <translation>Caps</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>띄어쓰기</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>줄바꿈</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>keyboardQlineDialog</name>
    <message>
        <source>Keyboard</source>
        <translation>키보드</translation>
    </message>
    <message>
        <source>Caps</source>
        <translation>Caps</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>띄어쓰기</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>입력</translation>
    </message>
</context>
<context>
    <name>keypadDialog</name>
    <message>
        <source>Keypad</source>
        <translation>키패드</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>입력</translation>
    </message>
</context>
<context>
    <name>loginDialog</name>
    <message>
        <source>Login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>비밀번호</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>pendant</name>
    <message>
        <source>Checking Version : %1</source>
        <translation>버전 확인 중 : %1</translation>
    </message>
    <message>
        <source>Updating Version : %1</source>
        <translation>버전 업데이트 중 : %1</translation>
    </message>
    <message>
        <source>Opening Robot... %1</source>
        <translation>로봇 연결 중... %1</translation>
    </message>
    <message>
        <source>added</source>
        <translation>추가됨</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>삭제됨</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>순서 변경</translation>
    </message>
    <message>
        <source>changed, moved</source>
        <translation>변경, 순서 변경</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>변경됨</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(없음)</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>변경 없음</translation>
    </message>
    <message>
        <source>1 record</source>
        <translation>1개 레코드</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>%1개 레코드</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>now</source>
        <translation>현재</translation>
    </message>
    <message>
        <source>Are you sure to save Current Position?
%1 becomes:</source>
        <translation>현재 위치를 저장하시겠습니까?
%1의 새 값:</translation>
    </message>
    <message>
        <source>Put %1 back as it was before the store of %2?
%3 records change. The file it replaces keeps a backup.</source>
        <translation>%1을(를) %2 저장 이전 상태로 되돌리시겠습니까?
%3개 레코드가 바뀝니다. 대체되는 파일은 백업으로 남습니다.</translation>
    </message>
    <message>
        <source>Put %1 back as it was before the store of %2?
The file it replaces keeps a backup.</source>
        <translation>%1을(를) %2 저장 이전 상태로 되돌리시겠습니까?
대체되는 파일은 백업으로 남습니다.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>이력</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>질문</translation>
    </message>
    <message>
        <source>The history needs a login.</source>
        <translation>이력을 보려면 로그인이 필요합니다.</translation>
    </message>
    <message>
        <source>No teach file is open.</source>
        <translation>열린 티칭 파일이 없습니다.</translation>
    </message>
    <message>
        <source>No connection to the controller.</source>
        <translation>컨트롤러에 연결되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>%1 이력</translation>
    </message>
    <message>
        <source>No backups of %1 on the controller yet.</source>
        <translation>컨트롤러에 %1의 백업이 아직 없습니다.</translation>
    </message>
    <message>
        <source>Before the store of %1 it was as now.</source>
        <translation>%1 저장 이전에도 지금과 같았습니다.</translation>
    </message>
    <message>
        <source>Before the store of %1 and now: %2</source>
        <translation>%1 저장 이전과 현재: %2</translation>
    </message>
    <message>
        <source>%1 across the backups (newest first):</source>
        <translation>백업별 %1 (최신 순):</translation>
    </message>
    <message>
        <source>Put back. The replaced file is kept as %1.</source>
        <translation>되돌렸습니다. 대체된 파일은 %1(으)로 보관됩니다.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>The language is not kept for the next start.</source>
        <translation>다음 시작 때에는 이 언어가 유지되지 않습니다.</translation>
    </message>
</context>
<context>
    <name>postureDialog</name>
    <message>
        <source>Posture</source>
        <translation>자세</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>rbcoordDialog</name>
    <message>
        <source>Coordinate System</source>
        <translation>좌표계</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>teachHistoryDialog</name>
    <message>
        <source>History</source>
        <translation>이력</translation>
    </message>
    <message>
        <source>Backups, newest first</source>
        <translation>백업 (최신 순)</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>저장 시각</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>레코드</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>변경</translation>
    </message>
    <message>
        <source>Member</source>
        <translation>항목</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>백업</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>현재</translation>
    </message>
    <message>
        <source>Put Back File</source>
        <translation>파일 되돌리기</translation>
    </message>
    <message>
        <source>Put Back Point</source>
        <translation>포인트 되돌리기</translation>
    </message>
    <message>
        <source>Point History</source>
        <translation>포인트 이력</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>변경 내용</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>terminateWindow</name>
    <message>
        <source>Teaching Pendant</source>
        <translation>티칭 펜던트</translation>
    </message>
    <message>
        <source>The teaching pendant has stopped.</source>
        <translation>티칭 펜던트가 종료되었습니다.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>toolDialog</name>
    <message>
        <source>Tool</source>
        <translation>툴</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>Tool 1</source>
        <translation>툴 1</translation>
    </message>
    <message>
        <source>Tool 2</source>
        <translation>툴 2</translation>
    </message>
    <message>
        <source>Tool 3</source>
        <translation>툴 3</translation>
    </message>
    <message>
        <source>Tool 4</source>
        <translation>툴 4</translation>
    </message>
    <message>
        <source>Tool 5</source>
        <translation>툴 5</translation>
    </message>
    <message>
        <source>Tool 6</source>
        <translation>툴 6</translation>
    </message>
    <message>
        <source>Tool 7</source>
        <translation>툴 7</translation>
    </message>
    <message>
        <source>Tool 8</source>
        <translation>툴 8</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
<context>
    <name>toolSettingDialog</name>
    <message>
        <source>Tool Offset</source>
        <translation>툴 오프셋</translation>
    </message>
    <message>
        <source>Tool 1 Offset</source>
        <translation>툴 1 오프셋</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
</context>
</TS>