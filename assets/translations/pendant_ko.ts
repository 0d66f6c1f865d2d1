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
        <translation>연도</translation>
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
    <message>
        <source>Highlight</source>
        <translation>강조</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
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
        <translation>확인</translation>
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
        <translation>확인</translation>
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
    <message>
        <source>Keep Trying to Open Robot..</source>
        <translation>로봇 연결을 계속 시도하는 중..</translation>
    </message>
    <message>
        <source>Robot is Opened Successfully.</source>
        <translation>로봇이 연결되었습니다.</translation>
    </message>
    <message>
        <source>Fail to Check Version..</source>
        <translation>버전 확인 실패..</translation>
    </message>
    <message>
        <source>VTP will start soon.. Please Wait!</source>
        <translation>VTP가 곧 시작됩니다.. 잠시 기다리십시오!</translation>
    </message>
    <message>
        <source>Key Switch</source>
        <translation>키 스위치</translation>
    </message>
    <message>
        <source>Turn to AUTO Mode</source>
        <translation>AUTO 모드로 전환됨</translation>
    </message>
    <message>
        <source>No controller data</source>
        <translation>컨트롤러 데이터 없음</translation>
    </message>
    <message>
        <source>Unable to get permission.</source>
        <translation>권한을 얻을 수 없습니다.</translation>
    </message>
    <message>
        <source>Unable to turn servo off.</source>
        <translation>서보를 끌 수 없습니다.</translation>
    </message>
    <message>
        <source>Servo Off : Failed</source>
        <translation>서보 OFF : 실패</translation>
    </message>
    <message>
        <source>Servo Off : OK!</source>
        <translation>서보 OFF : 완료!</translation>
    </message>
    <message>
        <source>Unable to reset encoder.</source>
        <translation>엔코더를 리셋할 수 없습니다.</translation>
    </message>
    <message>
        <source>Unable to check svon.</source>
        <translation>서보 상태를 확인할 수 없습니다.</translation>
    </message>
    <message>
        <source>Servo On : OK!</source>
        <translation>서보 ON : 완료!</translation>
    </message>
    <message>
        <source>Encoder Reset Finished!</source>
        <translation>엔코더 리셋 완료!</translation>
    </message>
    <message>
        <source>Encoder Reset Failed (Unable to call calcplsoffset)</source>
        <translation>엔코더 리셋 실패 (calcplsoffset 호출 불가)</translation>
    </message>
    <message>
        <source>Encoder Reset Failed (Unable to call saveparams)</source>
        <translation>엔코더 리셋 실패 (saveparams 호출 불가)</translation>
    </message>
    <message>
        <source>Encoder Reset Failed (Invalid HWDEF parameter)</source>
        <translation>엔코더 리셋 실패 (잘못된 HWDEF 파라미터)</translation>
    </message>
    <message>
        <source>Please reboot and retry after checking Controller HW setting</source>
        <translation>컨트롤러 HW 설정을 확인한 뒤 재부팅하고 다시 시도하십시오</translation>
    </message>
    <message>
        <source>Update Failed!</source>
        <translation>업데이트 실패!</translation>
    </message>
    <message>
        <source>File error!</source>
        <translation>파일 오류!</translation>
    </message>
    <message>
        <source>Please set your update file!</source>
        <translation>업데이트 파일을 선택하십시오!</translation>
    </message>
    <message>
        <source>Update Success!</source>
        <translation>업데이트 성공!</translation>
    </message>
    <message>
        <source>Success!</source>
        <translation>성공!</translation>
    </message>
    <message>
        <source>Please check your update file version!</source>
        <translation>업데이트 파일의 버전을 확인하십시오!</translation>
    </message>
    <message>
        <source>The installer could not be run.</source>
        <translation>설치 프로그램을 실행할 수 없습니다.</translation>
    </message>
    <message>
        <source>Error!</source>
        <translation>오류!</translation>
    </message>
    <message>
        <source>User Mode</source>
        <translation>사용자 모드</translation>
    </message>
    <message>
        <source>ENGINEER Mode</source>
        <translation>엔지니어 모드</translation>
    </message>
    <message>
        <source>Expert Mode</source>
        <translation>전문가 모드</translation>
    </message>
    <message>
        <source>Failed to Login</source>
        <translation>로그인 실패</translation>
    </message>
    <message>
        <source>Please switch to Teach mode first</source>
        <translation>먼저 TEACH 모드로 전환하십시오</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>메시지</translation>
    </message>
    <message>
        <source>Please check your ID or password.</source>
        <translation>ID 또는 비밀번호를 확인하십시오.</translation>
    </message>
    <message>
        <source>Logout</source>
        <translation>로그아웃</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>Version Error!</source>
        <translation>버전 오류!</translation>
    </message>
    <message>
        <source>Doesn&apos;t support this Robot type</source>
        <translation>이 로봇 형식은 지원되지 않습니다</translation>
    </message>
    <message>
        <source>Doesn&apos;t support this MCS Version</source>
        <translation>이 MCS 버전은 지원되지 않습니다</translation>
    </message>
    <message>
        <source>Keypad</source>
        <translation>키패드</translation>
    </message>
    <message>
        <source>Please enter a number. (float or integer)</source>
        <translation>숫자를 입력하십시오. (실수 또는 정수)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>&amp;YES</source>
        <translation>예</translation>
    </message>
    <message>
        <source>&amp;NO</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Please check the %1!</source>
        <translation>%1을(를) 확인하십시오!</translation>
    </message>
    <message>
        <source>%1 could not be set:
%2</source>
        <translation>%1을(를) 설정할 수 없습니다:
%2</translation>
    </message>
    <message>
        <source>Exception : %1</source>
        <translation>예외 : %1</translation>
    </message>
    <message>
        <source>Encoder Resetter</source>
        <translation>엔코더 리셋</translation>
    </message>
    <message>
        <source>Do you want to reset encoder?</source>
        <translation>엔코더를 리셋하시겠습니까?</translation>
    </message>
    <message>
        <source>Did you finished adjusting each labels?</source>
        <translation>각 관절을 표시 눈금에 맞추셨습니까?</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>연도</translation>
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
        <source>Minute</source>
        <translation>분</translation>
    </message>
    <message>
        <source>Second</source>
        <translation>초</translation>
    </message>
    <message>
        <source>Please check the Date/Time!</source>
        <translation>날짜/시간을 확인하십시오!</translation>
    </message>
    <message>
        <source>Date/Time error!</source>
        <translation>날짜/시간 오류!</translation>
    </message>
    <message>
        <source>The pendant clock</source>
        <translation>펜던트 시계</translation>
    </message>
    <message>
        <source>The controller&apos;s clock</source>
        <translation>컨트롤러 시계</translation>
    </message>
    <message>
        <source>Time Setup Ok</source>
        <translation>시간 설정 완료</translation>
    </message>
    <message>
        <source>
(the controller&apos;s clock; this computer keeps its own)</source>
        <translation>
(컨트롤러 시계; 이 컴퓨터는 자체 시계를 유지합니다)</translation>
    </message>
    <message>
        <source>Time Set</source>
        <translation>시간 설정</translation>
    </message>
    <message>
        <source>Open SW update file</source>
        <translation>SW 업데이트 파일 열기</translation>
    </message>
    <message>
        <source>A/S Info</source>
        <translation>A/S 정보</translation>
    </message>
    <message>
        <source>A/S Info set</source>
        <translation>A/S 정보 저장</translation>
    </message>
    <message>
        <source>Do you want to set Info?</source>
        <translation>정보를 저장하시겠습니까?</translation>
    </message>
    <message>
        <source>Failed to save A/S Info</source>
        <translation>A/S 정보 저장 실패</translation>
    </message>
    <message>
        <source>Do you want to get current AS Information?</source>
        <translation>현재 A/S 정보를 불러오시겠습니까?</translation>
    </message>
    <message>
        <source>Do you want to set default AS Information?</source>
        <translation>기본 A/S 정보로 설정하시겠습니까?</translation>
    </message>
    <message>
        <source>Do you want to clear AS Information?</source>
        <translation>A/S 정보를 지우시겠습니까?</translation>
    </message>
    <message>
        <source>Time set</source>
        <translation>시간 설정</translation>
    </message>
    <message>
        <source>Do you want to set the time?</source>
        <translation>시간을 설정하시겠습니까?</translation>
    </message>
    <message>
        <source>Failed to Reset Error</source>
        <translation>에러 리셋 실패</translation>
    </message>
    <message>
        <source>Do you want to start update?</source>
        <translation>업데이트를 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>Update Cancelled!</source>
        <translation>업데이트 취소됨!</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>업데이트 중...</translation>
    </message>
    <message>
        <source>No installer in this build</source>
        <translation>이 빌드에는 설치 프로그램이 없습니다</translation>
    </message>
    <message>
        <source>Maintenance (log in for more)</source>
        <translation>유지보수 (로그인하면 더 보입니다)</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>유지보수</translation>
    </message>
    <message>
        <source>No update file (.deb) on the update media.
Put the USB stick in, then Refresh.</source>
        <translation>업데이트 미디어에 업데이트 파일(.deb)이 없습니다.
USB 메모리를 꽂은 뒤 새로 고침을 누르세요.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>새로 고침</translation>
    </message>
    <message>
        <source>IO mode choice</source>
        <translation>I/O 모드 선택</translation>
    </message>
    <message>
        <source>Are you sure &apos;Disconnect&apos;?</source>
        <translation>연결을 끊으시겠습니까?</translation>
    </message>
    <message>
        <source>Are you sure &apos;Connect&apos;?</source>
        <translation>연결하시겠습니까?</translation>
    </message>
    <message>
        <source>No reply from the controller
(jog stopped)</source>
        <translation>컨트롤러 응답 없음
(조그 정지)</translation>
    </message>
    <message>
        <source>Command connection lost
(jog stopped)</source>
        <translation>명령 연결 끊김
(조그 정지)</translation>
    </message>
    <message>
        <source>No command channel</source>
        <translation>명령 채널 없음</translation>
    </message>
    <message>
        <source>Linear choice first</source>
        <translation>직선 이동 선택</translation>
    </message>
    <message>
        <source>Are you sure? (Robot + Auxiliary Axes)</source>
        <translation>계속하시겠습니까? (로봇 + 부가축)</translation>
    </message>
    <message>
        <source>Linear choice second</source>
        <translation>직선 이동 선택</translation>
    </message>
    <message>
        <source>Are you sure? (Robot Only)</source>
        <translation>계속하시겠습니까? (로봇만)</translation>
    </message>
    <message>
        <source>Position reading failed</source>
        <translation>위치 읽기 실패</translation>
    </message>
    <message>
        <source>Motion permission refused</source>
        <translation>동작 권한 거부됨</translation>
    </message>
    <message>
        <source>Close to Singular Point</source>
        <translation>특이점 근접</translation>
    </message>
    <message>
        <source>Angle Limit</source>
        <translation>각도 한계</translation>
    </message>
    <message>
        <source>Speed Limit</source>
        <translation>속도 한계</translation>
    </message>
    <message>
        <source>Motion permission refused
(jog stopped)</source>
        <translation>동작 권한 거부됨
(조그 정지)</translation>
    </message>
    <message>
        <source>Motion queue query failed
</source>
        <translation>동작 큐 조회 실패
</translation>
    </message>
    <message>
        <source>Close to Singular Point
(low speed mode)</source>
        <translation>특이점 근접
(저속 모드)</translation>
    </message>
    <message>
        <source>Close to Angle Limit
(low speed mode)</source>
        <translation>각도 한계 근접
(저속 모드)</translation>
    </message>
    <message>
        <source>Speed Limit
(low speed mode)</source>
        <translation>속도 한계
(저속 모드)</translation>
    </message>
    <message>
        <source>Target does not exist.</source>
        <translation>목표가 없습니다.</translation>
    </message>
    <message>
        <source>Target Position Error</source>
        <translation>목표 위치 오류</translation>
    </message>
    <message>
        <source>MOVE Only Robot Arm</source>
        <translation>로봇 암만 이동</translation>
    </message>
    <message>
        <source>Target Arrived</source>
        <translation>목표 도달</translation>
    </message>
    <message>
        <source>Previous target does not exist.</source>
        <translation>이전 목표가 없습니다.</translation>
    </message>
    <message>
        <source>Target Arrived
(BackTo Last Position)</source>
        <translation>목표 도달
(마지막 위치로 복귀)</translation>
    </message>
    <message>
        <source>Home Position</source>
        <translation>원점 위치</translation>
    </message>
    <message>
        <source>Are you sure to
Move to Home Position?</source>
        <translation>원점 위치로
이동하시겠습니까?</translation>
    </message>
    <message>
        <source>Arrived Home Position.</source>
        <translation>원점 위치에 도달했습니다.</translation>
    </message>
    <message>
        <source>Home Position..</source>
        <translation>원점 위치..</translation>
    </message>
    <message>
        <source>Arrived Home Position</source>
        <translation>원점 위치 도달</translation>
    </message>
    <message>
        <source>Encoder Reset Position</source>
        <translation>엔코더 리셋 위치</translation>
    </message>
    <message>
        <source>Are you sure to
Move to Encoder Reset Position?</source>
        <translation>엔코더 리셋 위치로
이동하시겠습니까?</translation>
    </message>
    <message>
        <source>MoveTo Encoder Reset Position</source>
        <translation>엔코더 리셋 위치로 이동 중</translation>
    </message>
    <message>
        <source>Arrived Encoder Reset Position</source>
        <translation>엔코더 리셋 위치 도달</translation>
    </message>
    <message>
        <source>Hand Alignment</source>
        <translation>핸드 정렬</translation>
    </message>
    <message>
        <source>Are you sure to do Hand Alignment?</source>
        <translation>핸드 정렬을 하시겠습니까?</translation>
    </message>
    <message>
        <source>MoveTo Hand Alignment Position</source>
        <translation>핸드 정렬 위치로 이동 중</translation>
    </message>
    <message>
        <source>Arrived Hand Alignment Position</source>
        <translation>핸드 정렬 위치 도달</translation>
    </message>
    <message>
        <source>Motion queue query failed
(path check stopped)</source>
        <translation>동작 큐 조회 실패
(경로 확인 정지)</translation>
    </message>
    <message>
        <source>Motion permission refused
(path check stopped)</source>
        <translation>동작 권한 거부됨
(경로 확인 정지)</translation>
    </message>
    <message>
        <source>No Target</source>
        <translation>목표 없음</translation>
    </message>
    <message>
        <source>Path Check (Cycle)</source>
        <translation>경로 확인 (사이클)</translation>
    </message>
    <message>
        <source>Are you sure to check Path 1 Cycle?</source>
        <translation>경로 1을 사이클로 확인하시겠습니까?</translation>
    </message>
    <message>
        <source>Path Check (Step)</source>
        <translation>경로 확인 (스텝)</translation>
    </message>
    <message>
        <source>Are you sure to check Path 1 Step?</source>
        <translation>경로 1을 스텝으로 확인하시겠습니까?</translation>
    </message>
    <message>
        <source>Extended Output 17~32</source>
        <translation>확장 출력 17~32</translation>
    </message>
    <message>
        <source>Extended Output 1~16</source>
        <translation>확장 출력 1~16</translation>
    </message>
    <message>
        <source>Python Teaching data size exceeded 10. Please change it.</source>
        <translation>Python 티칭 데이터 크기가 10을 넘었습니다. 변경하십시오.</translation>
    </message>
    <message>
        <source>Python Teaching data size exceeded 10.
Please change it.</source>
        <translation>Python 티칭 데이터 크기가 10을 넘었습니다.
변경하십시오.</translation>
    </message>
    <message>
        <source>Python Teaching name is the same. Please change it.</source>
        <translation>Python 티칭 이름이 같습니다. 변경하십시오.</translation>
    </message>
    <message>
        <source>Python Teaching name is the same.
Please change it.</source>
        <translation>Python 티칭 이름이 같습니다.
변경하십시오.</translation>
    </message>
    <message>
        <source>No teach file is open.
The change stays on the pendant.</source>
        <translation>열린 티칭 파일이 없습니다.
변경 내용은 펜던트에 남습니다.</translation>
    </message>
    <message>
        <source>Are you sure to save Current Position?</source>
        <translation>현재 위치를 저장하시겠습니까?</translation>
    </message>
    <message>
        <source>Select Your Data</source>
        <translation>데이터를 선택하십시오</translation>
    </message>
    <message>
        <source>(no earlier file to back up)</source>
        <translation>(백업할 이전 파일 없음)</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>성공</translation>
    </message>
    <message>
        <source>Fail</source>
        <translation>실패</translation>
    </message>
    <message>
        <source>Select Your Position</source>
        <translation>위치를 선택하십시오</translation>
    </message>
    <message>
        <source>Not stored</source>
        <translation>저장되지 않음</translation>
    </message>
    <message>
        <source>The teach file %1 was not stored on the controller:
%2
The change is kept on the pendant.</source>
        <translation>티칭 파일 %1이(가) 컨트롤러에 저장되지 않았습니다:
%2
변경 내용은 펜던트에 남아 있습니다.</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>다시 시도</translation>
    </message>
    <message>
        <source>degrees</source>
        <translation>도</translation>
    </message>
    <message>
        <source>Please check the %1: a number more than 0 and at most 1000.</source>
        <translation>%1을(를) 확인하십시오: 0보다 크고 1000 이하인 숫자여야 합니다.</translation>
    </message>
    <message>
        <source>Highlight</source>
        <translation>강조</translation>
    </message>
    <message>
        <source>The limits are not kept for the next start.</source>
        <translation>한계 값이 다음 시작 때까지 유지되지 않습니다.</translation>
    </message>
    <message>
        <source>The teach file could not be written.
%1</source>
        <translation>티칭 파일을 쓸 수 없습니다.
%1</translation>
    </message>
    <message>
        <source>The program list could not be read.
%1</source>
        <translation>프로그램 목록을 읽을 수 없습니다.
%1</translation>
    </message>
    <message>
        <source>The teach file put back does not open.
%1</source>
        <translation>되돌린 티칭 파일이 열리지 않습니다.
%1</translation>
    </message>
    <message>
        <source>The tool offsets could not be written.
%1</source>
        <translation>툴 오프셋을 쓸 수 없습니다.
%1</translation>
    </message>
    <message>
        <source>%1 offset &quot;%2&quot; is not a number.</source>
        <translation>%1 오프셋 &quot;%2&quot;은(는) 숫자가 아닙니다.</translation>
    </message>
    <message>
        <source>%1 offset %2 is beyond +-%3 %4.</source>
        <translation>%1 오프셋 %2이(가) +-%3 %4 범위를 넘습니다.</translation>
    </message>
    <message>
        <source>Please check your Python Teaching Data.
PreMsg=%1</source>
        <translation>Python 티칭 데이터를 확인하십시오.
PreMsg=%1</translation>
    </message>
    <message>
        <source>Please check your
Python Teaching Data.
PreMsg=%1</source>
        <translation>Python 티칭 데이터를
확인하십시오.
PreMsg=%1</translation>
    </message>
    <message>
        <source>Please check your Python Teaching Data.
=%1</source>
        <translation>Python 티칭 데이터를 확인하십시오.
=%1</translation>
    </message>
    <message>
        <source>Please check your
Python Teaching Data.
Exception=%1</source>
        <translation>Python 티칭 데이터를
확인하십시오.
Exception=%1</translation>
    </message>
    <message>
        <source>%1 stored in %2
%3</source>
        <translation>%1이(가) %2에 저장됨
%3</translation>
    </message>
    <message>
        <source>Tool %1 Offset</source>
        <translation>툴 %1 오프셋</translation>
    </message>
    <message>
        <source>Emergency Stop</source>
        <translation>비상 정지</translation>
    </message>
    <message>
        <source>Pendant Temperature Warning</source>
        <translation>펜던트 온도 경고</translation>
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
