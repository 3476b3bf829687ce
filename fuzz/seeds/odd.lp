min
 : 0 x + 1e-400 y - 0 z
st
 empty: >= 0
 big: 1e19 x + 1e-19 y <= 1e30
 fixed: x = 2
 2x+3y<=1e400
 dup: y >= 0
 dup: z <= 5
bounds
 x = 2
 y >= -inf
 z <= -1
 -inf <= v <= +inf
int
 x y z
end
