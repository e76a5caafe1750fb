Dist = 3
function AI(id)
  local x, y = GetV(1, id)
  local m = GetMsg(id)
  if m and m[1] == 1 then Move(id, m[2], m[3]) elseif x > Dist then MoveToOwner(id) end
end
