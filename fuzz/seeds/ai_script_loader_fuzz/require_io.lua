require "./AI/Const.lua"
function AI(id) local f = io.open("AI/data.txt") local n = f:read("*n") TraceAI(tostring(Twice(n))) end
