' sample.bas - a first program for the board.
' Download it with Operations > Download current editor file, then type RUN.
' Lines without a number (like these) are not sent to the board.

10 REM Count up and print the squares
20 PRINT "Squares from 1 to 10"
30 FOR I = 1 TO 10
40   PRINT I, I * I
50 NEXT I
60 REM Blink the status output five times
70 FOR N = 1 TO 5
80   OUT 1, 1 : DELAY 200
90   OUT 1, 0 : DELAY 200
100 NEXT N
110 PRINT "Done."
120 END
