GB

Łódź



50
91
DC





25
78
DC





75
78
MC





50
50
AC





50
22
FF0000
000000
000000
Commentaire
