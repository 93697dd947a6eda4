enum {
	E1 = 5,
	E2 = 0x10
};
v = "a" \n "b";
