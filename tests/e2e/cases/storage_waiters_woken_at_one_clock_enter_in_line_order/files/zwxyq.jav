M.TXT                                                                                                                        
     10
