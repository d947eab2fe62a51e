M.TXT
     10
