\ A little of every section
Maximize
 obj: 3 x + 2 y - z + 1.5
Subject To
 c1: x + y + z <= 10
 c2: x - y >= -2
 r1: -5 <= x + 2 z <= 8
 e1: y + z = 3
Bounds
 0 <= x <= 4
 y <= 6
 z free
 -3 <= w <= 3
General
 x
Binary
 b
Semi-Continuous
 s
End
