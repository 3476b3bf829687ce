Minimize
 obj: a + b + 2 s
Subject To
 c1: a + b + s >= 1
 i1: b = 1 -> a + s <= 2
 i2: b = 0 -> s >= 1
Lazy Constraints
 l1: a - b <= 1
User Cuts
 u1: a + b <= 2
Bounds
 a <= 3
 2 <= s <= 5
Binary
 b
Semi-Continuous
 s
SOS
 set1: S1:: a:1 s:2
 set2: S2:: a:1 b:2 s:3
End
