# For those used to make: each target runs the same command of ./project, which installs what
# is missing first. `make run` is `./project run`, `make test` is `./project test`, and so on.
COMMANDS := run test sanitize package bench soak fuzz tidy format windows

.PHONY: $(COMMANDS) clean
$(COMMANDS):
	@./project $@

clean:
	@rm -rf build build-sanitize build-fuzz build-tidy build-windows
