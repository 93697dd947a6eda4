class A: B { x = 1; y[] = {1, 2.5, "s", {}}; class C; };
